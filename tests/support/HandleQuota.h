#pragma once
// Allows only `quota` drawing objects while the guard lives, then gives back the quota that was
// in force before: a failed expectation cannot leave the limit on for the tests after it.
#include "platform/gdi/CGdiObject.h"

class HandleQuota {
public:
    explicit HandleQuota(int quota) : m_previous(GdiGetHandleQuota()) { GdiSetHandleQuota(quota); }
    ~HandleQuota() { GdiSetHandleQuota(m_previous); }
    HandleQuota(const HandleQuota&) = delete;
    HandleQuota& operator=(const HandleQuota&) = delete;

private:
    int m_previous;
};
