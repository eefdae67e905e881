/*
 * Builds the shader program that draws everything the fixed-function way and records where its
 * uniforms live. The GLSL bodies are fixed text; a generated block of version line and defines
 * goes in front of both, so the two shaders compare against the same numbers as the C++ side.
 * Drawing modes are integer uniforms tested inside the shaders, so a state change needs a uniform
 * upload and not another program. The vertex shader hands a colour and two coordinate pairs to the
 * fragment shader, which runs them through the live texture stages. build() needs a current GL
 * context and must succeed before the locations are used.
 */
#include "platform/gfx/fixed_function_program.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/gfx/gfx_constants.h"
#include "platform/gfx/gl_check.h"

namespace platform::gfx {

namespace {

// Lighting runs in view space. Every light term follows one formula:
//   rgb = Ca·(Ga + Σ La·att·spot) + Cd·Σ Ld·max(N·L, 0)·att·spot + Ce,  alpha = Cd.a
// where Cd is the vertex colour when the vertices have one, else the material's.
// Clip space: z is mapped from 0..w to GL's -w..w last, after the half-pixel
// shift (pixel centres at integers), and y is flipped so row 0 of the back buffer
// is the top row.
const char* kVertexSource = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec2 aTex0;

uniform mat4 uWorldView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uViewportRect;
uniform ivec4 uVertexMode;
uniform int uLightCount;
uniform ivec2 uTexSource;
uniform vec4 uGlobalAmbient;
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialEmissive;
uniform vec4 uLightPosition[MAX_LIGHTS];
uniform vec4 uLightDirection[MAX_LIGHTS];
uniform vec4 uLightDiffuse[MAX_LIGHTS];
uniform vec4 uLightAmbient[MAX_LIGHTS];
uniform vec4 uLightAttenuation[MAX_LIGHTS];
uniform vec2 uLightCone[MAX_LIGHTS];

out vec4 vDiffuse;
out vec2 vTex0;
out vec2 vTex1;

vec2 texCoord(int source, vec3 N) {
    if (source == TEXSOURCE_CAMERA_NORMAL) return N.xy;
    return aTex0;
}

// A packed colour is the bytes B, G, R, A; VERTEX_COLOUR puts them in order
// where the attribute cannot be fetched as BGRA.
vec4 vertexColour() { return VERTEX_COLOUR(aDiffuse); }

vec4 light(vec3 P, vec3 N, bool hasNormal) {
    vec4 Cd = uVertexMode.z != 0 ? vertexColour() : uMaterialDiffuse;
    vec3 ambient = uGlobalAmbient.rgb;
    vec3 diffuseSum = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        int type = int(uLightPosition[i].w);
        vec3 L;
        float att = 1.0;
        if (type == LIGHT_DIRECTIONAL) {
            L = -uLightDirection[i].xyz;
        } else {
            vec3 D = uLightPosition[i].xyz - P;
            float d = length(D);
            L = d > 0.0 ? D / d : vec3(0.0, 0.0, -1.0);
            vec4 a = uLightAttenuation[i];
            if (d > uLightDirection[i].w) {
                att = 0.0;
            } else {
                float denominator = a.x + a.y * d + a.z * d * d;
                att = denominator > 0.0 ? 1.0 / denominator : 1.0;
            }
            if (type == LIGHT_SPOT) {
                float rho = dot(-L, uLightDirection[i].xyz);
                float cosInner = uLightCone[i].x;
                float cosOuter = uLightCone[i].y;
                float spot;
                if (rho > cosInner) spot = 1.0;
                else if (rho <= cosOuter) spot = 0.0;
                else spot = pow((rho - cosOuter) / (cosInner - cosOuter), a.w);
                att *= spot;
            }
        }
        ambient += uLightAmbient[i].rgb * att;
        if (hasNormal) diffuseSum += uLightDiffuse[i].rgb * max(dot(N, L), 0.0) * att;
    }
    vec3 rgb = uMaterialAmbient.rgb * ambient + Cd.rgb * diffuseSum + uMaterialEmissive.rgb;
    return clamp(vec4(rgb, Cd.a), 0.0, 1.0);
}

void main() {
    vec4 clip;
    vec3 P;
    vec3 N = vec3(0.0);
    bool hasNormal = uVertexMode.y != 0;
    if (uVertexMode.x != 0) {
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2((aPosition.x - uViewportRect.x) * 2.0 / uViewportRect.z - 1.0,
                        1.0 - (aPosition.y - uViewportRect.y) * 2.0 / uViewportRect.w);
        clip = vec4(ndc * w, aPosition.z * w, w);
        P = aPosition.xyz;
    } else {
        vec4 viewPosition = uWorldView * vec4(aPosition.xyz, 1.0);
        P = viewPosition.xyz;
        if (hasNormal) N = uNormalMatrix * aNormal;
        clip = uProjection * viewPosition;
    }
    vec4 diffuse = uVertexMode.z != 0 ? vertexColour() : vec4(1.0);
    if (uVertexMode.w != 0 && uVertexMode.x == 0) diffuse = light(P, N, hasNormal);
    vDiffuse = diffuse;
    vTex0 = texCoord(uTexSource.x, N);
    vTex1 = texCoord(uTexSource.y, N);

    clip.x += clip.w / uViewportRect.z;
    clip.y -= clip.w / uViewportRect.w;
    clip.y = -clip.y;
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
}
)";

// Each stage takes the previous result as its current colour. Stage 0 starts from the vertex
// colour, so there TA_CURRENT and TA_DIFFUSE give the same value. Colour and alpha are combined
// separately, and an alpha operation of TOP_DISABLE passes the incoming alpha through. An
// operation without a test in combine multiplies, which is how modulate works, and an unknown
// argument reads as zero. Sums and differences are clamped: 0.7 + 0.6 gives 1.0, 0.2 - 0.5 gives
// 0.0. A disabled colour operation is not tested here, so uLiveStages has to end before such a
// stage.
const char* kFragmentSource = R"(
in vec4 vDiffuse;
in vec2 vTex0;
in vec2 vTex1;

uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform ivec4 uStageColor[STAGE_COUNT];
uniform ivec2 uStageAlpha[STAGE_COUNT];
uniform int uLiveStages;

out vec4 fragColor;

vec4 argument(int a, vec4 current, vec4 diffuse, vec4 tex) {
    if (a == TA_DIFFUSE) return diffuse;
    if (a == TA_CURRENT) return current;
    if (a == TA_TEXTURE) return tex;
    return vec4(0.0);
}

vec4 combine(int op, vec4 a1, vec4 a2) {
    if (op == TOP_SELECT_ARG1) return a1;
    if (op == TOP_SELECT_ARG2) return a2;
    if (op == TOP_ADD) return clamp(a1 + a2, 0.0, 1.0);
    if (op == TOP_SUBTRACT) return clamp(a1 - a2, 0.0, 1.0);
    return a1 * a2;
}

vec4 stage(int s, vec4 current, vec4 diffuse, vec4 tex) {
    ivec4 c = uStageColor[s];
    vec4 result;
    result.rgb = combine(c.x, argument(c.y, current, diffuse, tex), argument(c.z, current, diffuse, tex)).rgb;
    if (c.w == TOP_DISABLE) {
        result.a = current.a;
    } else {
        ivec2 a = uStageAlpha[s];
        result.a = combine(c.w, argument(a.x, current, diffuse, tex), argument(a.y, current, diffuse, tex)).a;
    }
    return result;
}

void main() {
    vec4 current = vDiffuse;
    if (uLiveStages > 0) current = stage(0, current, vDiffuse, texture(uTexture0, vTex0));
    if (uLiveStages > 1) current = stage(1, current, vDiffuse, texture(uTexture1, vTex1));
    fragColor = current;
}
)";

// The numbers the shaders compare states with, defined from the device's own
// constants, so the shaders and the states cannot drift apart.
std::string shaderConstants() {
    // WebGL 2 takes GLSL ES 3.00, which needs default precisions and has no BGRA attributes.
    std::string text = kWebGl ? "#version 300 es\n"
                                "precision highp float;\n"
                                "precision highp int;\n"
                                "#define VERTEX_COLOUR(c) c.bgra\n"
                              : "#version 330 core\n"
                                "#define VERTEX_COLOUR(c) c\n";
    // The value is written in decimal without a suffix, which makes it a signed literal in GLSL.
    // The shaders compare it with int uniforms, and GLSL ES 3.00 does not convert between int and
    // uint. For example, top::Add becomes the line "#define TOP_ADD 7".
    auto define = [&text](const char* name, std::uint32_t value) {
        text += "#define ";
        text += name;
        text += ' ';
        text += std::to_string(value);
        text += '\n';
    };
    // These two size the uniform arrays. The light loop runs to uLightCount with no check of its
    // own, so the uploaded count must stay within MAX_LIGHTS. A larger STAGE_COUNT alone would
    // only lengthen the arrays, because the fragment main spells out its two stages and samplers.
    define("MAX_LIGHTS", kMaxLights);
    define("STAGE_COUNT", kStageCount);
    // Point lights need no define: whatever is not directional takes the positional branch, and
    // only a spot adds the cone factor there.
    define("LIGHT_SPOT", static_cast<std::uint32_t>(LightType::Spot));
    define("LIGHT_DIRECTIONAL", static_cast<std::uint32_t>(LightType::Directional));
    define("TEXSOURCE_CAMERA_NORMAL", texsource::CameraNormal);
    define("TA_DIFFUSE", ta::Diffuse);
    define("TA_CURRENT", ta::Current);
    define("TA_TEXTURE", ta::Texture);
    // Modulate has no define because it is the fall-through of combine. A new operation needs both
    // a define here and a test there, or it would silently multiply.
    define("TOP_DISABLE", top::Disable);
    define("TOP_SELECT_ARG1", top::SelectArg1);
    define("TOP_SELECT_ARG2", top::SelectArg2);
    define("TOP_ADD", top::Add);
    define("TOP_SUBTRACT", top::Subtract);
    return text;
}

// Shaders and programs have separate query calls, and isProgram picks the pair that matches the
// object.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null, so an 11-character log asks for 12 bytes.
    // With no log the length is 0, and the one zero byte still leaves an empty C string. The
    // returned string can therefore hold trailing nulls, so print it through c_str().
    std::string log(length > 0 ? length : 1, '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

// Returns a shader the caller must delete, or 0 after printing the log and deleting the failed
// object.
GLuint compile(GLenum kind, const std::string& constants, const char* source, const char* what) {
    GLuint shader = glCreateShader(kind);
    // GL joins the parts in order. The constants must come first, because the #version line has to
    // precede all other shader code and the defines must precede their uses.
    const char* parts[] = {constants.c_str(), source};
    VK_GL(glShaderSource(shader, 2, parts, nullptr));
    VK_GL(glCompileShader(shader));
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::fprintf(stderr, "The %s shader of the fixed-function program does not compile:\n%s\n", what,
                     infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Overwrites the program handle, so a program already held must be released with destroy() first.
// After a failure no shader or program object is left behind.
bool FixedFunctionProgram::build() {
    const std::string constants = shaderConstants();
    GLuint vs = compile(GL_VERTEX_SHADER, constants, kVertexSource, "vertex");
    GLuint fs = compile(GL_FRAGMENT_SHADER, constants, kFragmentSource, "fragment");
    // Both shaders are compiled before this test, so one run prints the errors of both. Either may
    // be the one that succeeded and still needs deleting.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program = glCreateProgram();
    VK_GL(glAttachShader(program, vs));
    VK_GL(glAttachShader(program, fs));
    VK_GL(glLinkProgram(program));
    // An attached shader is only marked for deletion and goes away with the program. Doing this
    // before the link check covers both outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::fprintf(stderr, "The fixed-function program does not link:\n%s\n", infoLog(program, true).c_str());
        // Comes after the log is read, since the log belongs to the program object being deleted.
        destroy();
        return false;
    }
    // Locations exist only after a successful link. A name the linker dropped as unused yields -1,
    // which glUniform calls ignore.
    auto at = [this](const char* name) { return glGetUniformLocation(program, name); };
    worldView = at("uWorldView");
    projection = at("uProjection");
    normalMatrix = at("uNormalMatrix");
    viewportRect = at("uViewportRect");
    vertexMode = at("uVertexMode");
    lightCount = at("uLightCount");
    texSource = at("uTexSource");
    globalAmbient = at("uGlobalAmbient");
    materialDiffuse = at("uMaterialDiffuse");
    materialAmbient = at("uMaterialAmbient");
    materialEmissive = at("uMaterialEmissive");
    // For an array, the plain name gives the location of its first element, from which several
    // elements can be uploaded in one call.
    lightPosition = at("uLightPosition");
    lightDirection = at("uLightDirection");
    lightDiffuse = at("uLightDiffuse");
    lightAmbient = at("uLightAmbient");
    lightAttenuation = at("uLightAttenuation");
    lightCone = at("uLightCone");
    stageColor = at("uStageColor");
    stageAlpha = at("uStageAlpha");
    liveStages = at("uLiveStages");
    // The samplers never change units: stage 0 reads unit 0, stage 1 unit 1.
    VK_GL(glUseProgram(program));
    // glUniform writes to the program in use, hence the binding around these two calls. The values
    // are stored in the program and survive the unbinding.
    VK_GL(glUniform1i(at("uTexture0"), 0));
    VK_GL(glUniform1i(at("uTexture1"), 1));
    VK_GL(glUseProgram(0));
    return true;
}

// Can be called repeatedly, since the handle is zeroed. The location fields keep their old
// numbers, which mean nothing until the next successful build().
void FixedFunctionProgram::destroy() {
    if (program) glDeleteProgram(program);
    program = 0;
}

}  // namespace platform::gfx
