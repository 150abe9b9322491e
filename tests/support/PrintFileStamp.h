#pragma once
// Failing checks show a file's stamp by its fields, not as bytes.
#include "platform/core/WholeFile.h"

#include <iomanip>
#include <ostream>
#include <sstream>

inline void PrintTo(const FileStamp& stamp, std::ostream* out)
{
    std::ostringstream modified;
    modified << stamp.modified.tv_sec << '.' << std::setw(9) << std::setfill('0') << stamp.modified.tv_nsec;
    *out << "{ device " << stamp.device << ", inode " << stamp.inode << ", " << stamp.size << " bytes, modified "
         << modified.str() << " s }";
}
