// Every text vkix raises or warns with, defined once. Failures end the tool
// with "Error critico: TEXT" on standard error, as the player ends a show;
// warnings go to standard error as "vkix: warning: TEXT" and the import goes on.
#pragma once

#include <string>

#include "base/error.h"

namespace vkix {

// Failures.
inline constexpr const char* kModelReadMessage = "The model '%s' cannot be read: %s";
// Worded as a clause, with no capital and no full stop, because it fits the second %s of
// kModelReadMessage, after the colon.
inline constexpr const char* kNot3dsReason = "it is not a 3D Studio file lib3ds can read";
inline constexpr const char* kDamagedModelReason = "the file is damaged";
inline constexpr const char* kModelKindMessage =
    "The model '%s' is of no kind vkix knows (.3ds, .gltf, .glb or .obj).";
inline constexpr const char* kModelMissingMessage = "'%s' is not there.";
inline constexpr const char* kEmptyModelMessage = "The model '%s' holds nothing to import.";
// Both counts are read as unsigned long long, so a caller holding another integer type has to cast
// it.
inline constexpr const char* kModelTooLargeMessage =
    "The model '%s' has %llu triangles; vkix imports models of at most %llu.";
inline constexpr const char* kModelMemoryMessage = "Not enough memory to import the model '%s'.";
inline constexpr const char* kOutputFolderMessage = "The folder '%s' cannot be made.";
inline constexpr const char* kTextureCopyMessage = "The texture '%s' cannot be copied to '%s'.";
// The pack raises this for a path that is no folder, and also when the walk through the folder
// breaks off midway.
inline constexpr const char* kShowFolderMessage = "The folder '%s' cannot be opened.";
inline constexpr const char* kFileCopyMessage = "The file '%s' cannot be copied to '%s'.";
// The %s is not always a path on disk: for a member of the previous archive, keepMember passes
// "ARCHIVE: MEMBER".
inline constexpr const char* kFileReadMessage = "The file '%s' cannot be read.";
inline constexpr const char* kFileWriteMessage = "The file '%s' cannot be written.";
inline constexpr const char* kShowExistsMessage =
    "'%s' is already there: vkix show overwrites a show's files only with --force.";
// Raised when the bytes copied so far pass io::kMaxBlockSize; a file already too large when listed
// gets kLeftOutTooLarge instead and the pack goes on. The size is spelled out in both texts, so
// they must follow a change of that limit.
inline constexpr const char* kFileTooLargeMessage =
    "The file '%s' grew past 1 GiB while it was packed, more than the player reads of one file.";
inline constexpr const char* kOutOfMemoryMessage = "Memoria insuficiente";

// Why vkix pack leaves a file out of the archive.
inline constexpr const char* kLeftOutOutside = "its real path lies outside the show folder";
// LeftOut keeps only the pointer to its reason, so a reason must be a text that lives as long as
// the program, as these literals do.
inline constexpr const char* kLeftOutBrokenLink = "a link to nothing";
// Stands for every refusal of isSafeMemberName, such as an empty part, "..", or a backslash, which
// a file name on disk may hold.
inline constexpr const char* kLeftOutName = "a name that is not a plain path inside the show folder";
inline constexpr const char* kLeftOutNotAFile = "not a regular file";
// A file of exactly the limit still goes in, since isTooLarge compares with >.
inline constexpr const char* kLeftOutTooLarge = "larger than 1 GiB, more than the player reads of one file";

// Warnings.
inline constexpr const char* kWarningPrefix = "vkix: warning: ";
inline constexpr const char* kMissingTextureWarning =
    "the texture '%s' of the material '%s' is not beside the model; the map is left out.";
inline constexpr const char* kUnreadableTextureWarning =
    "the texture '%s' of the material '%s' cannot be read by the player; the map is left out.";
// Takes three names in this order: the texture, the material, the file written.
inline constexpr const char* kEmbeddedTextureWarning =
    "the embedded texture '%s' of the material '%s' is written as '%s'.";
inline constexpr const char* kBadFaceWarning = "the object '%s' has %d faces naming points it lacks; they are left out.";
inline constexpr const char* kSingularMatrixWarning =
    "the matrix of the object '%s' cannot be inverted; the identity stands for it.";
inline constexpr const char* kMissingJointWarning =
    "the bone '%s' of the object '%s' is not a node of the model; its weights are left out.";
inline constexpr const char* kMissingMeshWarning = "the node '%s' has no mesh; it is imported as a point.";
inline constexpr const char* kAnimatedConeWarning =
    "the light '%s' animates its cone; its first value is kept.";
inline constexpr const char* kMorphWarning = "the node '%s' has a morph animation; it is left out.";
inline constexpr const char* kAnimatedScaleWarning =
    "node '%s' animates its scale: it stays on the node, and the device does not renormalise the normals, so the "
    "lighting of its meshes changes with it.";
inline constexpr const char* kExtraAnimationsWarning = "the model has %d animations; only the first is imported.";

// Prints "vkix: warning: TEXT" on standard error; the work goes on.
void printWarning(const std::string& text);

// The arguments must match the conversions of the format in number, order and type.
// warn(kExtraAnimationsWarning, 3) gives "the model has 3 animations; only the first is imported."
template <typename... Args>
void warn(const char* format, Args... args) {
    printWarning(base::formatText(format, args...));
}

}  // namespace vkix
