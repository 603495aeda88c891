/*
 * Saves an image under a temporary name, checks it, and renames it to the final name as the last
 * step. The caller's save function does the encoding, and WriteSurfacePng supplies one for PNG.
 * Failures after saving begins go through one path that removes the temporary and reports the
 * reason.
 */
#include "platform/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// fsync reports what a buffered write could not: the disk was full after all.
std::string FlushToDisk(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  std::string problem;
  // EINVAL means the file does not support syncing, which is not a failed write.
  if (::fsync(fd) != 0 && errno != EINVAL) problem = std::strerror(errno);
  // The descriptor is closed even after a failed sync, and the earlier problem is the one kept.
  if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
  return problem;
}

}  // namespace

bool WriteImageFile(const std::filesystem::path& file, int width, int height,
                    const std::function<bool(const std::filesystem::path& temporary, std::string& error)>& save,
                    std::string* error) {
  if (file.empty() || !file.has_filename()) return Fail(error, "screenshot file name is empty");
  const std::string where = "cannot write screenshot '" + file.string() + "': ";
  std::error_code statusError;
  // Renaming over a device or a folder would replace it: only a new or a regular file is written.
  if (const auto status = std::filesystem::symlink_status(file, statusError);
      std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return Fail(error, where + "it exists and is not a regular file");
  }
  std::filesystem::path temporary = file;
  // For shot.png in process 42 this is .shot.png.tmp-42. Staying in the same folder keeps the
  // rename within one file system, and the process number separates processes writing the same
  // file.
  temporary.replace_filename("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()));
  const auto discard = [&](std::string why) {
    // Removal uses its own error code, so a failed cleanup neither throws nor hides the original
    // reason.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return Fail(error, where + why);
  };

  std::string why;
  if (!save(temporary, why)) return discard(why.empty() ? "unknown error" : why);
  if (std::string problem = FlushToDisk(temporary); !problem.empty()) return discard(problem);
  SDL_Surface* check = IMG_Load(temporary.c_str());
  const bool whole = check != nullptr && check->w == width && check->h == height;
  if (check != nullptr) SDL_FreeSurface(check);
  if (!whole) return discard("the written file does not read back as the image (disk full?)");
  // On POSIX the rename replaces an existing file in one step, so readers see the old image or the
  // new one.
  if (std::rename(temporary.c_str(), file.c_str()) != 0) return discard(std::strerror(errno));
  return true;
}

bool WriteSurfacePng(const std::filesystem::path& file, void* surface, std::string* error) {
  auto* image = static_cast<SDL_Surface*>(surface);
  return WriteImageFile(file, image->w, image->h,
                        [&](const std::filesystem::path& temporary, std::string& why) {
                          // Clears any older SDL message so that it cannot be reported as the
                          // reason for this failure.
                          SDL_ClearError();
                          if (IMG_SavePNG(image, temporary.c_str()) == 0) return true;
                          why = SDL_GetError();
                          return false;
                        },
                        error);
}
