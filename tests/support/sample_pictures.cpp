/*
 * Chooses the folder for sample window pictures, QV_SAMPLE_PICTURES when set and non-empty,
 * otherwise qv_samples under the temporary folder, and creates it when it is missing.
 */
#include "sample_pictures.h"

#include <cstdlib>
#include <filesystem>

namespace qvtest {

std::string SamplePictureFolder() {
  const char* chosen = std::getenv("QV_SAMPLE_PICTURES");
  const std::filesystem::path folder = chosen && *chosen ? std::filesystem::path(chosen)
                                                         : std::filesystem::temp_directory_path() / "qv_samples";
  std::filesystem::create_directories(folder);
  return folder.string();
}

}  // namespace qvtest
