#pragma once
// A view that draws nothing and writes down how often its document told it to update, and with what.
#include "platform/core/CView.h"

class CountingView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override
    {
        ++updates;
        lastSender = sender;
        lastHint = hint;
        lastHintObject = hintObject;
    }
    int updates = 0;
    CView* lastSender = nullptr;
    LPARAM lastHint = -1;
    CObject* lastHintObject = nullptr;
};
