// Every text vkix raises or warns with, defined once. Failures end the tool
// with "Error critico: TEXT" on standard error, as the player ends a show;
// warnings go to standard error as "Aviso: TEXT" and the import goes on.
#pragma once

#include <string>

#include "base/error.h"

namespace vkix {

// Failures.
inline constexpr const char* kModelReadMessage = "No se puede leer el modelo '%s': %s";
inline constexpr const char* kNot3dsReason = "no es un archivo de 3D Studio legible";
inline constexpr const char* kDamagedModelReason = "el archivo esta danado";
inline constexpr const char* kModelKindMessage =
    "El modelo '%s' no es de un tipo conocido (se esperan .3ds, .gltf, .glb u .obj).";
inline constexpr const char* kModelMissingMessage = "Archivo '%s' no encontrado!";
inline constexpr const char* kEmptyModelMessage = "El modelo '%s' no tiene ningun objeto que importar.";
inline constexpr const char* kModelTooLargeMessage =
    "The model '%s' has %llu triangles; vkix imports models of at most %llu.";
inline constexpr const char* kModelMemoryMessage = "Not enough memory to import the model '%s'.";
inline constexpr const char* kOutputFolderMessage = "No se puede crear la carpeta '%s'.";
inline constexpr const char* kTextureCopyMessage = "No se puede copiar la textura '%s' a '%s'.";
inline constexpr const char* kShowFolderMessage = "No se puede abrir la carpeta '%s'.";
inline constexpr const char* kFileCopyMessage = "No se puede copiar el archivo '%s' a '%s'.";
inline constexpr const char* kFileReadMessage = "No se puede leer el archivo '%s'.";
inline constexpr const char* kFileWriteMessage = "No se puede escribir el archivo '%s'.";
inline constexpr const char* kShowExistsMessage =
    "'%s' is already there: vkix show overwrites a show's files only with --force.";
inline constexpr const char* kFileTooLargeMessage =
    "The file '%s' grew past 1 GiB while it was packed, more than the player reads of one file.";
inline constexpr const char* kOutOfMemoryMessage = "Memoria insuficiente";

// Why vkix pack leaves a file out of the archive.
inline constexpr const char* kLeftOutOutside = "its real path lies outside the show folder";
inline constexpr const char* kLeftOutBrokenLink = "a link to nothing";
inline constexpr const char* kLeftOutName = "a name that is not a plain path inside the show folder";
inline constexpr const char* kLeftOutNotAFile = "not a regular file";
inline constexpr const char* kLeftOutTooLarge = "larger than 1 GiB, more than the player reads of one file";

// Warnings.
inline constexpr const char* kWarningPrefix = "Aviso: ";
inline constexpr const char* kMissingTextureWarning =
    "la textura '%s' del material '%s' no esta junto al modelo; el mapa se omite.";
inline constexpr const char* kUnreadableTextureWarning =
    "la textura '%s' del material '%s' no la puede leer el reproductor; el mapa se omite.";
inline constexpr const char* kEmbeddedTextureWarning =
    "la textura incrustada '%s' del material '%s' se escribe como '%s'.";
inline constexpr const char* kBadFaceWarning = "el objeto '%s' tiene %d caras con indices que no existen; se omiten.";
inline constexpr const char* kSingularMatrixWarning =
    "la matriz del objeto '%s' no se puede invertir; se usa la identidad.";
inline constexpr const char* kMissingJointWarning =
    "el hueso '%s' del objeto '%s' no es un nodo del modelo; sus pesos se omiten.";
inline constexpr const char* kMissingMeshWarning = "el nodo '%s' no tiene malla; se importa como punto.";
inline constexpr const char* kAnimatedConeWarning =
    "la luz '%s' anima su cono; se usa el primer valor.";
inline constexpr const char* kMorphWarning = "el nodo '%s' tiene una animacion de deformacion; se omite.";
inline constexpr const char* kAnimatedScaleWarning =
    "node '%s' animates its scale: it stays on the node, and the device does not renormalise the normals, so the "
    "lighting of its meshes changes with it.";
inline constexpr const char* kExtraAnimationsWarning = "el modelo tiene %d animaciones; solo se importa la primera.";

// Prints "Aviso: TEXT" on standard error; the work goes on.
void printWarning(const std::string& text);

template <typename... Args>
void warn(const char* format, Args... args) {
    printWarning(base::formatText(format, args...));
}

}  // namespace vkix
