// Where the tests save sample pictures of windows for people to look at: QV_SAMPLE_PICTURES, else
// qv_samples in the system's temporary folder.
#pragma once

#include <string>

namespace qvtest {

// The folder, made when missing.
std::string SamplePictureFolder();

}  // namespace qvtest
