#pragma once
// Command targets and their message maps: every class keeps one static table that binds commands
// and window messages to member functions, chained to the table of its base class.
#include "platform/core/CObject.h"
#include "platform/core/Types.h"

class CCmdTarget;
class CCmdUI;
class CDC;
struct CPoint;
struct CREATESTRUCT;

inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;

// Notification codes of WM_COMMAND entries: run the command, or update its user-interface item.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

using AFX_PMSG = void (CCmdTarget::*)();

// The signature a table entry's member function has, so that it can be called back with its own type.
enum AfxSig {
    AfxSig_end = 0,
    AfxSig_vv,    // void ()
    AfxSig_vw,    // void (UINT): one handler for a range of commands
    AfxSig_bw,    // BOOL (UINT): a handler that may decline the command
    AfxSig_cmdui, // void (CCmdUI*)
    AfxSig_is,    // int (CREATESTRUCT*)
    AfxSig_bD,    // BOOL (CDC*)
    AfxSig_vwp,   // void (UINT, CPoint): a mouse message's keys and point
    AfxSig_bwsp,  // BOOL (UINT, short, CPoint): the wheel's keys, turn and point
    AfxSig_vwww,  // void (UINT, UINT, UINT): a key, its repeat count and its flags
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    int nCode;
    UINT nID;
    UINT nLastID;
    AfxSig nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg instead of running the handler, to ask whether one exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Runs the handler of command nID (nCode CN_COMMAND) or its update handler (CN_UPDATE_COMMAND_UI,
    // pExtra the CCmdUI). With pHandlerInfo given, only says whether this target handles it.
    // Targets that pass commands on (views, frames) override this to extend the route.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The entry of this target's table chain for a window message, or null.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage) const;

    // The command being run while its handler executes, 0 otherwise.
    UINT GetCurrentCommandID() const { return m_nCurrentCommandID; }

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

private:
    BOOL DispatchCmdMsg(const AFX_MSGMAP_ENTRY& entry, UINT nID, void* pExtra);

    UINT m_nCurrentCommandID = 0;
};

// The message-map macros are laid out by hand: their table rows read best as written.
// clang-format off
#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const AFX_MSGMAP* GetThisMessageMap();    \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                  \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                             \
    {                                                                           \
        using ThisClass = theClass;                                             \
        using TheBaseClass = baseClass;                                         \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                       \
            { 0, 0, 0, 0, AfxSig_end, nullptr }                                 \
        };                                                                      \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &messageEntries[0] }; \
        return &messageMap;                                                     \
    }

#define ON_COMMAND(id, memberFxn)                                               \
    { WM_COMMAND, CN_COMMAND, (id), (id), AfxSig_vv,                            \
      static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(memberFxn)) },

#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                 \
    { WM_COMMAND, CN_COMMAND, (id), (idLast), AfxSig_vw,                        \
      reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)(UINT)>(       \
          static_cast<void (ThisClass::*)(UINT)>(memberFxn))) },

#define ON_COMMAND_EX(id, memberFxn)                                            \
    { WM_COMMAND, CN_COMMAND, (id), (id), AfxSig_bw,                            \
      reinterpret_cast<AFX_PMSG>(static_cast<BOOL (CCmdTarget::*)(UINT)>(       \
          static_cast<BOOL (ThisClass::*)(UINT)>(memberFxn))) },

#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                              \
    { WM_COMMAND, CN_COMMAND, (id), (idLast), AfxSig_bw,                        \
      reinterpret_cast<AFX_PMSG>(static_cast<BOOL (CCmdTarget::*)(UINT)>(       \
          static_cast<BOOL (ThisClass::*)(UINT)>(memberFxn))) },

#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                     \
    { WM_COMMAND, CN_UPDATE_COMMAND_UI, (id), (id), AfxSig_cmdui,               \
      reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)(CCmdUI*)>(   \
          static_cast<void (ThisClass::*)(CCmdUI*)>(memberFxn))) },

#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                       \
    { WM_COMMAND, CN_UPDATE_COMMAND_UI, (id), (idLast), AfxSig_cmdui,           \
      reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)(CCmdUI*)>(   \
          static_cast<void (ThisClass::*)(CCmdUI*)>(memberFxn))) },

#define ON_WM_CREATE()                                                          \
    { WM_CREATE, 0, 0, 0, AfxSig_is,                                            \
      reinterpret_cast<AFX_PMSG>(static_cast<int (CCmdTarget::*)(CREATESTRUCT*)>( \
          static_cast<int (ThisClass::*)(CREATESTRUCT*)>(&ThisClass::OnCreate))) },

#define ON_WM_ERASEBKGND()                                                      \
    { WM_ERASEBKGND, 0, 0, 0, AfxSig_bD,                                        \
      reinterpret_cast<AFX_PMSG>(static_cast<BOOL (CCmdTarget::*)(CDC*)>(       \
          static_cast<BOOL (ThisClass::*)(CDC*)>(&ThisClass::OnEraseBkgnd))) },
#define ON_WM_MOUSEMOVE() ON_MOUSE_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() ON_MOUSE_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ON_MOUSE_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
#define ON_MOUSE_MESSAGE(message, memberFxn)                                    \
    { (message), 0, 0, 0, AfxSig_vwp,                                           \
      reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)(UINT, CPoint)>( \
          static_cast<void (ThisClass::*)(UINT, CPoint)>(&ThisClass::memberFxn))) },

#define ON_WM_MOUSEWHEEL()                                                      \
    { WM_MOUSEWHEEL, 0, 0, 0, AfxSig_bwsp,                                      \
      reinterpret_cast<AFX_PMSG>(static_cast<BOOL (CCmdTarget::*)(UINT, short, CPoint)>( \
          static_cast<BOOL (ThisClass::*)(UINT, short, CPoint)>(&ThisClass::OnMouseWheel))) },

#define ON_WM_KEYDOWN()                                                         \
    { WM_KEYDOWN, 0, 0, 0, AfxSig_vwww,                                         \
      reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)(UINT, UINT, UINT)>( \
          static_cast<void (ThisClass::*)(UINT, UINT, UINT)>(&ThisClass::OnKeyDown))) },
// clang-format on
