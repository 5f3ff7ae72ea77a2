// `ProcessMemory`: the process's resident memory, for reports. `anonymousMb` is the part the
// process itself wrote (heap, stacks, driver buffers and compiled shaders); the rest of
// `residentMb` is pages of mapped code and files, which the system can drop and read again, and
// which on a software GL driver are mostly its compiler's code. Zeros where the system does not
// say (outside Linux).
#pragma once

#include <string_view>

namespace engine {

struct ProcessMemory {
    double residentMb = 0.0;      // now
    double peakResidentMb = 0.0;  // the most since the start
    double anonymousMb = 0.0;     // now

    static ProcessMemory Read();
    // From the text of /proc/<pid>/status; fields it lacks stay zero.
    static ProcessMemory Parse(std::string_view status);
};

}  // namespace engine
