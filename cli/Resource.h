#pragma once
// The numbers of the program's resources and commands; every other number is the platform's own.
#include "engine/Commands.h"
#include "platform/core/StandardIds.h"

inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDP_OLE_INIT_FAILED = 100;
// The status-bar pane that names the seed of the picture shown.
inline constexpr UINT ID_INDICATOR_SEED = 32791;

// The program's ids by name, for the resource script; the Tasks commands' come from engine/Tasks.h.
inline constexpr ResourceId kResourceIds[] = {
    RESOURCE_ID(IDR_MAINFRAME),
    RESOURCE_ID(IDD_ABOUTBOX),
    RESOURCE_ID(IDP_OLE_INIT_FAILED),
    RESOURCE_ID(ID_TASK_SEED),
    RESOURCE_ID(ID_INDICATOR_SEED),
};
