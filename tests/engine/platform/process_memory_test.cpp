/*
 * Checks the parser of Linux status text on fixed strings, whole and damaged, and then on Linux
 * the live reading of the running process, where just the relations between the figures can be
 * known.
 */
#include "engine/platform/process_memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::ProcessMemory;

TEST(ProcessMemory, ReadsTheResidentFieldsOfAStatusText) {
    const char* status =
        "Name:\ttwinisles\n"
        "VmPeak:\t 3326420 kB\n"
        "VmHWM:\t  151552 kB\n"
        "VmRSS:\t  147456 kB\n"
        "RssAnon:\t   70656 kB\n"
        "RssFile:\t   76800 kB\n"
        "Threads:\t12\n";
    const ProcessMemory m = ProcessMemory::Parse(status);
    // The text counts in kB and the fields in units of 1024 kB: 151552 / 1024 = 148, 147456 / 1024
    // = 144 and 70656 / 1024 = 69.
    EXPECT_DOUBLE_EQ(m.peakResidentMb, 148.0);
    EXPECT_DOUBLE_EQ(m.residentMb, 144.0);
    EXPECT_DOUBLE_EQ(m.anonymousMb, 69.0);
}

TEST(ProcessMemory, MissingOrDamagedFieldsStayZero) {
    const std::vector<const char*> texts = {
        "",
        "VmRSS:\n",                                    // no number
        "VmRSS:\t  -5 kB\n",                           // negative
        "VmRSSX:\t 1024 kB\nRssAnonymous: 2048 kB\n",  // other names that start alike
        "RssAnon 2048 kB\n",                           // no colon
    };
    for (const char* text : texts) {
        const ProcessMemory m = ProcessMemory::Parse(text);
        EXPECT_EQ(m.residentMb, 0.0) << text;
        EXPECT_EQ(m.anonymousMb, 0.0) << text;
    }
    // A last line without its newline still counts.
    EXPECT_DOUBLE_EQ(ProcessMemory::Parse("RssAnon:\t 1024 kB").anonymousMb, 1.0);
}

#if defined(__linux__)
TEST(ProcessMemory, ThisProcessHasSome) {
    const ProcessMemory m = ProcessMemory::Read();
    EXPECT_GT(m.anonymousMb, 0.0);
    // Anonymous pages are one part of the resident ones, and the peak cannot lie below the present
    // size.
    EXPECT_GE(m.residentMb, m.anonymousMb);
    EXPECT_GE(m.peakResidentMb, m.residentMb);
}
#endif

}  // namespace
