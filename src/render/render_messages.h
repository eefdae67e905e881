// Every text the rendering layer raises, defined once.
#pragma once

namespace render {

// Window, device and frame loop.
inline constexpr const char* kNoDirect3DMessage = "No he podido inicializar el Direct3D 8";
inline constexpr const char* kDeviceListMessage = "Error construyendo la lista de dispositivos";
inline constexpr const char* kForcedRefMessage = "Error modo ref. forzado";
inline constexpr const char* kCreateEnvironmentMessage = "Error inicializando el entorno 3D";
inline constexpr const char* kWindowGoneMessage = "Ventana eliminada";
// This text begins with the whole of the next one, so a test by prefix would confuse the two;
// compare complete strings.
inline constexpr const char* kQuitMessage = "okk";
inline constexpr const char* kQuietEndMessage = "ok";
// Takes one string. Wherever a text here has placeholders, the arguments must match them in
// number, order and type, so changing a text means checking its callers.
inline constexpr const char* kCreateWindowMessage = "Error creando la ventana '%s'.";
inline constexpr const char* kCaptureWriteMessage = "Error escribiendo la captura '%s'.";
// Two strings: the folder, then the reason.
inline constexpr const char* kCaptureFolderMessage = "No se puede escribir la captura en la carpeta '%s': %s.";
// Takes the folder alone, since the reason is already in the text.
inline constexpr const char* kCaptureNoRoomMessage = "Error escribiendo la captura en '%s': no queda sitio en el disco.";
// The count is an int for %d; a wider integer has to be converted first.
inline constexpr const char* kCaptureFramesPresentMessage =
    "La carpeta '%s' ya tiene %d fotogramas numerados: --overwrite los borra antes de capturar.";
// One string, the recording's path.
inline constexpr const char* kRecordingExistsMessage = "La grabacion '%s' ya existe: --overwrite la reemplaza.";
// The path, then two doubles: the rate asked for and the highest the container takes. With times
// in whole milliseconds, frames at more than 1000 a second would share a time. %g prints six
// significant digits at most, so 30000/1001 shows as 29.97.
inline constexpr const char* kRecordingRateMessage =
    "La grabacion '%s' no puede guardar %g fotogramas por segundo: Matroska y WebM guardan los tiempos en "
    "milisegundos, a lo sumo %g; .mp4 los guarda a cualquier ritmo.";
// The name, then four ints: width and height as asked, then as recorded, so 641x359 is followed by
// 642x360. In 4:2:0 one colour sample serves a block of two by two pixels, which is why an odd
// side needs another column or row.
inline constexpr const char* kRecordingPaddedNote =
    "%s: H.264 in 4:2:0 needs even sides: %dx%d is recorded at %dx%d, its last column or row repeated";
// Two strings: the path, then the reason, such as the one MediaRecording::open fills in.
inline constexpr const char* kRecordingOpenMessage = "Error creando la grabacion '%s': %s.";
// One string; the path that MediaRecording returns for a failed write fits it.
inline constexpr const char* kRecordingWriteMessage = "Error escribiendo la grabacion '%s'.";
// Two strings: the module, then the reason.
inline constexpr const char* kMediaModuleMessage = "Error cargando el modulo de grabacion '%s': %s.";
// Memory for the frames in flight to the capture or the recording cannot be had.
inline constexpr const char* kOutOfMemoryMessage = "Memoria insuficiente";

// Device choice: when only the reference rasteriser would qualify.
inline constexpr const char* kNoHardwareMessage = "No encontrado dispositivo hardware";
inline constexpr const char* kNoCompatibleHardwareMessage = "No encontrado dispositivo hardware compatible";
inline constexpr const char* kNoWindowedDeviceMessage = "No encontrado dispositivo compatible con modo ventana";
inline constexpr const char* kSwitchingToRefMessage = "Cambiando a modo ref.";
inline constexpr const char* kModeUnsupportedMessage = "Este modo grafico no es soportado por el hardware";

// Render state.
inline constexpr const char* kClearMessage = "Error borrando pantalla.";
inline constexpr const char* kSetLightMessage = "Error configurando una luz";

// Textures.
inline constexpr const char* kTextureReadMessage = "Error intentando leer la textura '%s'.";

// Vertex and index buffers.
inline constexpr const char* kNoVerticesMessage = "Error al inicializar un VB: no hay vertices.";
// Names the mesh, although the constant speaks of the vertex buffer; the index buffer has its own
// text below.
inline constexpr const char* kCreateVertexBufferMessage = "Error creando un WarpperMesh.";
inline constexpr const char* kLockVertexBufferMessage = "Error bloqueando un  vbuffer";
inline constexpr const char* kCreateIndexBufferMessage = "Error creando un IndexBuffer.";
inline constexpr const char* kLockIndexBufferMessage = "Error bloqueando un ibuffer.";
inline constexpr const char* kSetStreamsMessage = "Error configurando una lista triangulos!";
inline constexpr const char* kDrawMessage = "Error dibujando una lista triangulos!";

// The script members of warpper (the others follow the member convention's messages).
inline constexpr const char* kPrintfTooFewMessage = "El miembro '%s' requiere 1 o mas argumentos en linea %d.";
// The member's name, then the line as an int. The limit of 2 is written into the text, so a change
// to the number of arguments accepted must be made here as well.
inline constexpr const char* kPrintfTooManyMessage =
    "El miembro '%s' no soporta mas de 2 argumentos (actualmente) en linea %d.";

}  // namespace render
