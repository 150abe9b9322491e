/*
 * Holds the root class record and follows base links upward, so that a class counts as derived
 * from itself.
 */
#include "platform/core/CObject.h"

CRuntimeClass CObject::classCObject = { "CObject", nullptr, nullptr };

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return true;
    return false;
}
