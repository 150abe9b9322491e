/*
 * Links static class records into chains that end at CObject. A class puts a DECLARE macro in its
 * body and the matching IMPLEMENT macro in one source file. GetRuntimeClass then gives the record
 * of the object's real class, even through a base pointer, and the record can test its bases or
 * create an object.
 */
#pragma once
// Run-time class records: each class that declares one can be named, tested for its base
// and, when it is creatable, made from its record alone (the document template does that).

struct CRuntimeClass;

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;

    static CRuntimeClass classCObject;
};

struct CRuntimeClass {
    const char* m_lpszClassName;
    // Null for classes set up with IMPLEMENT_DYNAMIC, which makes CreateObject return null;
    // otherwise the caller owns the new object.
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

// RUNTIME_CLASS(CView) becomes &CView::classCView.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the access at public for the members that follow it.
#define DECLARE_DYNAMIC(class_name)         \
public:                                     \
    static CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                                        \
    CRuntimeClass class_name::class##class_name = { #class_name, pfnNew, RUNTIME_CLASS(base_class_name) }; \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                     \
    {                                                                                                      \
        return RUNTIME_CLASS(class_name);                                                                  \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

// The class must be concrete and constructible without arguments.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject()                  \
    {                                                    \
        return new class_name;                           \
    }                                                    \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)
