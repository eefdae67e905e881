// The graphics device against plain OpenGL, in the same run: 500 meshes of 1,000
// triangles each per frame, lit by two lights, with one of four materials and
// four textures each. "device" draws them through platform::gfx (states set per
// mesh as the scenes set them, compared and turned into GL calls by the device);
// "plain" draws the same vertex and index buffers with the same shader program
// straight through GL, setting what each draw needs without any tracking.
// Both render headless (SDL's offscreen driver) into a 640 × 480 framebuffer,
// and a frame ends with glFinish so the rendering itself is counted.
//
// The two paths take turns in blocks of frames within one benchmark, so the
// machine's load falls on both alike; the device forgets the GL state at the
// start of each of its blocks, since the plain path changed it behind its back.
// Counters: the frame times, ratio_device_vs_plain (of the frame times) and
// ratio_issue_device_vs_plain (of the time spent issuing the calls), and the
// largest channel difference between the two pictures.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/fixed_function_program.h"
#include "platform/gfx/graphics_system.h"
#include "platform/gfx/index_buffer.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/vertex_buffer.h"

using namespace platform::gfx;

namespace {

constexpr int kMeshes = 500;
constexpr int kColumns = 26, kRows = 21;  // vertices of a mesh's grid: 25 × 20 quads, 1,000 triangles
// 26 × 21 = 546 vertices, few enough for the 16-bit indices both paths draw with. The 25 × 20
// quads take 6 indices each, which makes kIndices 3,000.
constexpr int kVertices = kColumns * kRows;
constexpr int kIndices = (kColumns - 1) * (kRows - 1) * 6;
constexpr int kWidth = 640, kHeight = 480;

// The layout is a contract with kFvf and with the attribute offsets in Plain::build: position at
// byte 0, normal at 12, texture coordinates at 24, 32 bytes in all. A field added or moved here
// has to change in both places.
struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};
constexpr std::uint32_t kFvf = fvf::Xyz | fvf::Normal | fvf::Tex1;

// The translation sits in elements 12 to 14, the last row when a point is a row vector multiplied
// from the left. All three axes take the same scale, so normals keep their direction.
Matrix translationScale(float x, float y, float z, float s) {
    Matrix m = Matrix::identity();
    m[0] = m[5] = m[10] = s;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// fov is the horizontal angle in radians: x is scaled by c, and y by c × aspect. Element 11 copies
// the view depth into w, so after the division depth runs from 0 to 1: z = nearZ gives q × (nearZ
// - nearZ) = 0, and z = farZ gives q × (1 - nearZ / farZ) = 1.
Matrix perspective(float fov, float aspect, float nearZ, float farZ) {
    const float c = 1.0f / std::tan(fov * 0.5f), q = 1.0f / (1.0f - nearZ / farZ);
    Matrix m{};
    m[0] = c;
    m[5] = c * aspect;
    m[10] = q;
    m[11] = 1;
    m[14] = -q * nearZ;
    return m;
}

// Everything both paths share: the window, the device, the buffers and textures.
struct Scene {
    std::unique_ptr<GraphicsSystem> system;
    // A plain pointer that Scene does not destroy; scene() keeps its one Scene until the process
    // ends.
    SDL_Window* window = nullptr;
    std::unique_ptr<Device> device;
    std::vector<std::unique_ptr<VertexBuffer>> vertexBuffers;
    std::vector<std::unique_ptr<IndexBuffer>> indexBuffers;
    std::vector<std::unique_ptr<Texture>> textures;
    // worlds[i] belongs to vertexBuffers[i] and indexBuffers[i]; build() fills the three together,
    // and both paths index them with the same i.
    std::vector<Matrix> worlds;
    Material materials[4];
    Light lights[2];
    // Plain::frameStates relies on the identity view: it hands over the light positions and
    // directions without transforming them. The aspect of 4 / 3 is that of the 640 × 480 target.
    Matrix view = Matrix::identity(), projection = perspective(1.2f, 4.0f / 3.0f, 0.1f, 100.0f);

    // Returns false as soon as the graphics system, the window or the device cannot be made; no
    // buffer or texture is created before all three exist.
    bool build() {
        // The last argument, 0, leaves a driver already named in the environment in place. SDL
        // reads the variable when its video part starts, so it is set before the graphics system
        // and the window are made.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        system = GraphicsSystem::create();
        if (!system) return false;
        window = SDL_CreateWindow("gfx bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        PresentParams p;
        p.backBufferWidth = kWidth;
        p.backBufferHeight = kHeight;
        p.backBufferFormat = Format::X8R8G8B8;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = Format::D24X8;
        // A null window ends the test before createDevice is called.
        if (!window || system->createDevice(0, DeviceType::Hardware, window, behavior::HardwareVertexProcessing, p,
                                            device) != result::Ok)
            return false;
        std::vector<Vertex> vertices(kVertices);
        std::vector<std::uint16_t> indices;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                // The grid runs from the top left to the bottom right. Row 0, column 0 gives
                // (-0.5, 0.5) with texture coordinates (0, 0); row 20, column 25 gives (0.5, -0.5)
                // with (1, 1).
                const float x = float(c) / (kColumns - 1) - 0.5f, y = 0.5f - float(r) / (kRows - 1);
                // The normals lean outwards from -z, more so towards the edges, so the lighting
                // varies across a mesh instead of giving one flat shade. They are stored at unit
                // length.
                const float nx = 0.3f * x, ny = 0.3f * y, nz = -1.0f;
                const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
                vertices[r * kColumns + c] = {x, y, 0.1f * x * y, nx / len, ny / len, nz / len, x + 0.5f, 0.5f - y};
            }
        for (int r = 0; r + 1 < kRows; ++r)
            for (int c = 0; c + 1 < kColumns; ++c) {
                // a and b are neighbours in one row, d and e lie below them. The first quad has a
                // = 0, b = 1, d = 26 and e = 27, hence the triangles 0, 1, 27 and 0, 27, 26, both
                // clockwise when y points up.
                const std::uint16_t a = std::uint16_t(r * kColumns + c), b = std::uint16_t(a + 1),
                                    d = std::uint16_t(a + kColumns), e = std::uint16_t(d + 1);
                indices.insert(indices.end(), {a, b, e, a, e, d});
            }
        // Each mesh gets its own pair of buffers although the contents are the same, so that both
        // paths have to change the buffers at each draw.
        for (int i = 0; i < kMeshes; ++i) {
            auto vb = device->createVertexBuffer(sizeof(Vertex) * kVertices, usage::WriteOnly, kFvf, Pool::Managed);
            auto ib = device->createIndexBuffer(2 * kIndices, usage::WriteOnly, Format::Index16, Pool::Managed);
            void* data = nullptr;
            vb->lock(0, 0, &data);
            std::memcpy(data, vertices.data(), sizeof(Vertex) * kVertices);
            vb->unlock();
            ib->lock(0, 0, &data);
            std::memcpy(data, indices.data(), 2 * kIndices);
            ib->unlock();
            vertexBuffers.push_back(std::move(vb));
            indexBuffers.push_back(std::move(ib));
            // The column is i % 25 and the row i / 25. Mesh 26 lands in column 1, row 1, at (-2.2,
            // 1.52, 3). At scale 0.18 a mesh is 0.18 wide, which leaves a gap of 0.02 to the next
            // one in its row.
            worlds.push_back(translationScale(-2.4f + 0.2f * float(i % 25), 1.7f - 0.18f * float(i / 25), 3.0f, 0.18f));
        }
        for (int t = 0; t < 4; ++t) {
            auto texture = device->createTexture(64, 64, 0, 0, Format::A8R8G8B8, Pool::Managed);
            // Each level samples the checker of level 0 at its own scale.
            for (std::uint32_t level = 0; level < texture->levelCount(); ++level) {
                const std::uint32_t side = texture->width(level);
                std::vector<std::uint32_t> texels(side * side);
                for (std::uint32_t y = 0; y < side; ++y)
                    for (std::uint32_t x = 0; x < side; ++x) {
                        // Shifting by the level gives the matching texel of level 0. The 8-texel
                        // squares are 4 texels wide at level 1 and one texel at level 3. From
                        // level 4 on, x0 and y0 are multiples of 16, so the whole level has one
                        // colour, chosen by whether t is even.
                        const std::uint32_t x0 = x << level, y0 = y << level;
                        // The added term raises only the red byte: 0x20, 0x40, 0x60 and 0x80 for t
                        // = 0 to 3, without a carry into alpha. Adding t to the sum also swaps the
                        // two colours from one texture to the next.
                        texels[y * side + x] = ((x0 / 8 + y0 / 8 + t) % 2) ? 0xFFFFFFFFu : 0xFF204080u + 0x200000u * t;
                    }
                texture->uploadLevel(level, texels.data(), side * 4);
            }
            textures.push_back(std::move(texture));
            materials[t].diffuse = {0.4f + 0.15f * static_cast<float>(t), 0.8f - 0.1f * static_cast<float>(t), 0.5f, 1};
            materials[t].ambient = {0.2f, 0.2f, 0.2f, 1};
        }
        lights[0].type = LightType::Point;
        lights[0].diffuse = {1, 0.9f, 0.8f, 1};
        lights[0].position = {-1, 1, 1};
        // The range lies far beyond the meshes, which all sit near z = 3, so it does not cut the
        // light off.
        lights[0].range = 1e10f;
        lights[0].attenuation0 = 1;
        lights[0].attenuation1 = 0.01f;
        lights[0].attenuation2 = 0.00001f;
        lights[1].type = LightType::Directional;
        lights[1].diffuse = {0.3f, 0.3f, 0.5f, 1};
        // Not of unit length (about 1.22); Plain::frameStates divides by the length before it
        // hands the direction to the shader.
        lights[1].direction = {0.5f, -0.5f, 1};
        return true;
    }
};

// Builds the scene on the first call and returns the same one afterwards, so the benchmarks share
// one device and one set of buffers. Without a device nothing can be measured, and the process
// ends with status 1.
Scene& scene() {
    static Scene* s = [] {
        auto* built = new Scene();
        if (!built->build()) {
            std::fprintf(stderr, "No graphics device on the offscreen driver\n");
            std::exit(1);
        }
        return built;
    }();
    return *s;
}

// ---- the device path ------------------------------------------------------------------------

void deviceStates(Device& d, Scene& s) {
    // Has to come before the states below. Plain::frameStates binds its own framebuffer, program
    // and sampler, for example, and the device has no way to see that.
    d.forgetGlState();
    // 0x20 is 32, the same ambient light that Plain::frameStates passes as 32 / 255. The two must
    // change together or the pictures differ.
    d.setRenderState(RenderState::Ambient, 0xFF202020u);
    d.setRenderState(RenderState::CullMode, cull::CounterClockwise);
    for (std::uint32_t i = 0; i < 2; ++i) {
        d.setLight(i, s.lights[i]);
        d.lightEnable(i, true);
    }
    // These three filters match the sampler made in Plain::build: linear within a level and linear
    // between levels.
    d.setTextureStageState(0, StageState::MinFilter, texf::Linear);
    d.setTextureStageState(0, StageState::MagFilter, texf::Linear);
    d.setTextureStageState(0, StageState::MipFilter, texf::Linear);
    d.setTextureStageState(0, StageState::ColorArg2, ta::Diffuse);
    d.setTransform(TransformType::View, s.view);
    d.setTransform(TransformType::Projection, s.projection);
    d.setVertexShader(kFvf);
}

// Draws one frame and returns only the seconds spent issuing calls: that clock stops before
// glFinish, while the caller's own clock includes it. deviceStates must have run first, and
// triangles may be at most 1,000, the size of a mesh.
double deviceFrame(Scene& s, int triangles) {
    Device& d = *s.device;
    const auto start = std::chrono::steady_clock::now();
    d.clear(0, nullptr, clearflag::Target | clearflag::ZBuffer, 0xFF000000u, 1, 0);
    d.beginScene();
    for (int i = 0; i < kMeshes; ++i) {
        d.setTransform(TransformType::World, s.worlds[i]);
        d.setMaterial(s.materials[i % 4]);
        // The material changes at each mesh and the texture at every third: meshes 0 to 2 use
        // texture 0, 3 to 5 use texture 1, and mesh 12 is back at texture 0. Plain::frame must
        // pick them with the same formulas.
        d.setTexture(0, s.textures[(i / 3) % 4].get());
        d.setStreamSource(0, s.vertexBuffers[i].get(), sizeof(Vertex));
        d.setIndices(s.indexBuffers[i].get(), 0);
        d.drawIndexedPrimitive(PrimitiveType::TriangleList, 0, kVertices, 0, triangles);
    }
    d.endScene();
    const auto issued = std::chrono::steady_clock::now();
    glFinish();
    return std::chrono::duration<double>(issued - start).count();
}

// ---- the plain path ----------------------------------------------------------------------------

struct Plain {
    FixedFunctionProgram program;
    // The plain path draws into a framebuffer of its own, with the size and the 24 bits of depth
    // that the device was asked for.
    GLuint fbo = 0, color = 0, depth = 0, sampler = 0;
    std::vector<GLuint> vaos;

    // Needs a Scene that is already built, since the GL context comes with its device and the
    // vertex arrays refer to its buffers. A shader program that does not build ends the process.
    void build(Scene& s) {
        if (!program.build()) std::exit(1);
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        vaos.resize(kMeshes);
        glGenVertexArrays(kMeshes, vaos.data());
        for (int i = 0; i < kMeshes; ++i) {
            glBindVertexArray(vaos[i]);
            glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffers[i]->glName());
            // The index buffer binding is part of the vertex array, so it has to be made while
            // that array is bound. Together with the attribute pointers it lets frame() switch a
            // mesh's whole input with one glBindVertexArray.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indexBuffers[i]->glName());
            glVertexAttribPointer(attrib::Position, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
            glVertexAttribPointer(attrib::Normal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
            glVertexAttribPointer(attrib::Tex0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(24));
            glEnableVertexAttribArray(attrib::Position);
            glEnableVertexAttribArray(attrib::Normal);
            glEnableVertexAttribArray(attrib::Tex0);
        }
        // Unbound so that a later index buffer binding does not change the last mesh's array.
        glBindVertexArray(0);
    }

    // Writes the inverse transpose of the upper 3 × 3 part: the cofactors divided by the
    // determinant. The cyclic indices already carry the cofactors' signs. For a plain scale of
    // 0.18 a diagonal cofactor is 0.0324 and the determinant 0.005832, giving 1 / 0.18 ≈ 5.56. The
    // matrix must be invertible, as the determinant is a divisor.
    static void normalMatrix(const Matrix& wv, float* out) {
        auto e = [&wv](int r, int c) { return wv[r * 4 + c]; };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
                out[r * 3 + c] = e(r1, c1) * e(r2, c2) - e(r1, c2) * e(r2, c1);
            }
        const float det = e(0, 0) * out[0] + e(0, 1) * out[1] + e(0, 2) * out[2];
        for (int i = 0; i < 9; ++i) out[i] /= det;
    }

    // What stays the same for the whole frame: GL state and the frame's uniforms.
    void frameStates(Scene& s) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glViewport(0, 0, kWidth, kHeight);
        glDepthRange(0, 1);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glDisable(GL_SCISSOR_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUseProgram(program.program);
        glBindSampler(0, sampler);
        glActiveTexture(GL_TEXTURE0);
        glUniform4f(program.viewportRect, 0, 0, kWidth, kHeight);
        glUniformMatrix4fv(program.projection, 1, GL_FALSE, s.projection.m);
        glUniform4i(program.vertexMode, 0, 1, 0, 1);
        glUniform1i(program.lightCount, 2);
        glUniform2i(program.texSource, texsource::Set0, texsource::Set0);
        glUniform4f(program.globalAmbient, 32 / 255.0f, 32 / 255.0f, 32 / 255.0f, 1);
        // Room for two lights, light i starting at i * 4, or at i * 2 in cone. The zeros matter:
        // amb is never filled, and a light without a direction keeps zeros in dir.
        float pos[8] = {}, dir[8] = {}, dif[8] = {}, amb[8] = {}, att[8] = {}, cone[4] = {};
        for (int i = 0; i < 2; ++i) {
            const Light& l = s.lights[i];  // the view is the identity: view space is world space
            pos[i * 4] = l.position.x;
            pos[i * 4 + 1] = l.position.y;
            pos[i * 4 + 2] = l.position.z;
            // The fourth component carries the light's type, as that of the direction carries its
            // range below.
            pos[i * 4 + 3] = float(static_cast<int>(l.type));
            const float len = std::sqrt(l.direction.x * l.direction.x + l.direction.y * l.direction.y +
                                        l.direction.z * l.direction.z);
            // Guards against dividing by zero; build() sets no direction for the point light.
            if (len > 0) {
                dir[i * 4] = l.direction.x / len;
                dir[i * 4 + 1] = l.direction.y / len;
                dir[i * 4 + 2] = l.direction.z / len;
            }
            dir[i * 4 + 3] = l.range;
            dif[i * 4] = l.diffuse.r;
            dif[i * 4 + 1] = l.diffuse.g;
            dif[i * 4 + 2] = l.diffuse.b;
            dif[i * 4 + 3] = l.diffuse.a;
            att[i * 4] = l.attenuation0;
            att[i * 4 + 1] = l.attenuation1;
            att[i * 4 + 2] = l.attenuation2;
            cone[i * 2] = cone[i * 2 + 1] = 1;
        }
        glUniform4fv(program.lightPosition, 2, pos);
        glUniform4fv(program.lightDirection, 2, dir);
        glUniform4fv(program.lightDiffuse, 2, dif);
        glUniform4fv(program.lightAmbient, 2, amb);
        glUniform4fv(program.lightAttenuation, 2, att);
        glUniform2fv(program.lightCone, 2, cone);
        // The first stage multiplies the texture by the diffuse colour, as the device path does;
        // the second is disabled, in line with the single live stage set below.
        const GLint colorOps[8] = {top::Modulate, ta::Texture, ta::Diffuse, top::SelectArg1, top::Disable, ta::Texture, ta::Current, top::Disable};
        const GLint alpha[4] = {ta::Texture, ta::Current, ta::Texture, ta::Current};
        glUniform4iv(program.stageColor, 2, colorOps);
        glUniform2iv(program.stageAlpha, 2, alpha);
        glUniform1i(program.liveStages, 1);
        glUniform4f(program.materialEmissive, 0, 0, 0, 0);
    }

    // The counterpart of deviceFrame, with the same meaning of triangles and of the result. The
    // clock starts before frameStates, so setting the frame's states and uniforms counts as
    // issuing calls.
    double frame(Scene& s, int triangles) {
        const auto start = std::chrono::steady_clock::now();
        frameStates(s);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < kMeshes; ++i) {
            // World first, then view, in the order of row vectors.
            const Matrix wv = multiply(s.worlds[i], s.view);
            float n[9];
            normalMatrix(wv, n);
            // Uploaded without transposing: a row-vector matrix stored by rows has the same memory
            // layout as the column-vector matrix that GL expects stored by columns.
            glUniformMatrix4fv(program.worldView, 1, GL_FALSE, wv.m);
            glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, n);
            const Material& m = s.materials[i % 4];
            glUniform4f(program.materialDiffuse, m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a);
            glUniform4f(program.materialAmbient, m.ambient.r, m.ambient.g, m.ambient.b, m.ambient.a);
            glBindTexture(GL_TEXTURE_2D, s.textures[(i / 3) % 4]->glName());
            glBindVertexArray(vaos[i]);
            glDrawElements(GL_TRIANGLES, triangles * 3, GL_UNSIGNED_SHORT, nullptr);
        }
        const auto issued = std::chrono::steady_clock::now();
        glFinish();
        return std::chrono::duration<double>(issued - start).count();
    }

    // pixels must already hold kWidth × kHeight × 4 = 1,228,800 bytes. The framebuffer is bound
    // for reading here because frameStates binds it for drawing only.
    void read(std::vector<std::uint8_t>& pixels) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Alpha is overwritten with 255, since frame() clears it to 0 and the comparison is about
        // the colours.
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    }
};

// Built once like scene(), which it calls first, so the device and its GL context exist before any
// GL object is made here.
Plain& plain() {
    static Plain* p = [] {
        auto* built = new Plain();
        built->build(scene());
        return built;
    }();
    return *p;
}

constexpr int kBlockFrames = 5;  // frames of one path before the other takes its turn

// Argument: triangles per mesh (1,000: the whole mesh; 1: the cost of the calls alone).
void BM_DeviceVsPlain(benchmark::State& state) {
    // Both are fetched before the loop, so building them is not part of the measured time.
    Scene& s = scene();
    Plain& p = plain();
    const int triangles = int(state.range(0));
    double deviceFrames = 0, plainFrames = 0, deviceIssue = 0, plainIssue = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        deviceStates(*s.device, s);
        for (int i = 0; i < kBlockFrames; ++i) deviceIssue += deviceFrame(s, triangles);
        // The last frame of the block ended with glFinish, so none of the device's drawing runs on
        // into the plain path's time.
        auto middle = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlockFrames; ++i) plainIssue += p.frame(s, triangles);
        auto end = std::chrono::steady_clock::now();
        deviceFrames += std::chrono::duration<double>(middle - start).count();
        plainFrames += std::chrono::duration<double>(end - middle).count();
    }
    // Each iteration draws five frames on either path. Both totals cover the same number of
    // frames, so the ratios below can divide them directly.
    const double frames = double(state.iterations()) * kBlockFrames;
    state.counters["device_ms"] = 1000 * deviceFrames / frames;
    state.counters["plain_ms"] = 1000 * plainFrames / frames;
    state.counters["ratio_device_vs_plain"] = deviceFrames / plainFrames;
    state.counters["ratio_issue_device_vs_plain"] = deviceIssue / plainIssue;
    state.counters["triangles"] = double(kMeshes) * double(triangles);
}
// kIndices / 3 is 1,000, the whole mesh. Real time is used because a driver may draw on threads
// other than this one.
BENCHMARK(BM_DeviceVsPlain)->Arg(kIndices / 3)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

// Draws the full scene once on each path and returns the largest difference of a single byte, from
// 0 for equal pictures to 255. The bytes are compared by position, so both read-backs must deliver
// the same row and channel order.
int pictureDifference() {
    Scene& s = scene();
    std::vector<std::uint8_t> a(kWidth * kHeight * 4), b(a.size());
    deviceStates(*s.device, s);
    deviceFrame(s, kIndices / 3);
    s.device->readBackBuffer(a.data(), std::uint32_t(a.size()));
    plain().frame(s, kIndices / 3);
    plain().read(b);
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

void BM_PictureDifference(benchmark::State& state) {
    int worst = 0;
    for (auto _ : state) worst = pictureDifference();
    state.counters["largest_channel_difference"] = worst;
}
// One iteration is enough: the scene does not change between frames, and the result is the
// counter, not the time.
BENCHMARK(BM_PictureDifference)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
