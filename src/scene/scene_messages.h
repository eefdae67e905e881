// Every text the scene model raises, defined once. The chunk frame's own
// messages (short read, identification, size) are in chunk_messages.h; the
// negative-index message is GrowArray's.
#pragma once

namespace scene {

// Loader.
inline constexpr const char* kObjectNumberMessage = "Error numero de objeto no valido";

// Drawing and the camera.
inline constexpr const char* kNoCameraMessage = "No hay ninguna cámara.";
inline constexpr const char* kCameraNotFoundMessage = "Camara '%s' no encontrada.";

// Materials.
inline constexpr const char* kMaterialIdMessage = "Id. de material no valido.";

// Skinned meshes.
inline constexpr const char* kNoNormalsMessage =
    "Las normales de los vertices del objeto '%s', no estan calculadas.";

// Files that name what is not there. Each names the object (or material) and
// the offending value, so the file can be mended.
inline constexpr const char* kParentIndexMessage =
    "Error indice de padre no valido en el objeto '%s' (numero %d): %d";
inline constexpr const char* kTargetIndexMessage = "Error indice de objetivo no valido en el objeto '%s': %d";
inline constexpr const char* kBoneIndexMessage = "Error indice de hueso no valido en el objeto '%s': %d";
// The list: "posicion", "normal", "color" or "coordenada de textura".
inline constexpr const char* kMeshIndexMessage = "Error indice de %s no valido en el objeto '%s': %d";
inline constexpr const char* kMapSlotMessage = "Error canal de textura no valido en el material '%s': %d";
inline constexpr const char* kBoneRateMessage = "Error frecuencia de muestreo no valida en el objeto '%s': %d";
inline constexpr const char* kSampleCountMessage = "Error numero de muestras no valido en el objeto '%s': %d";
// A welded vertex list beyond what 16-bit indices address.
inline constexpr const char* kTooManyVerticesMessage = "Error el objeto '%s' necesita mas de %d vertices.";

}  // namespace scene
