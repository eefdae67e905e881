#include "platform/gfx/index_buffer.h"

#include "platform/gfx/device.h"
#include "platform/gfx/device_impl.h"

namespace platform::gfx {

namespace {

std::uint64_t nextSerial = 1;

// Filled through the copy-write target: binding it as an element buffer would
// change whichever vertex array is bound. WebGL instead fixes a buffer's kind
// at its first binding, and an index buffer filled as anything else can never
// be drawn from: there it is filled as an element buffer of no vertex array.
GLenum bindForFilling(GlStateCache& gl, GLuint buffer) {
#if VK_WEBGL
    gl.bindVertexArray(0);
    VK_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer));
    return GL_ELEMENT_ARRAY_BUFFER;
#else
    gl.bindCopyWriteBuffer(buffer);
    return GL_COPY_WRITE_BUFFER;
#endif
}

}  // namespace

IndexBuffer::IndexBuffer(Device& device, std::uint32_t length, std::uint32_t usage, Pool pool)
    : GpuResource(device, pool), data_(length, 0), usage_(usage), serial_(nextSerial++) {}

IndexBuffer::~IndexBuffer() { releaseGl(); }

bool IndexBuffer::createGl() {
    DeviceImpl& d = device()->impl();
    VK_GL(glGenBuffers(1, &name_));
    const GLenum target = bindForFilling(d.gl, name_);
    VK_GL(glBufferData(target, data_.size(), data_.data(),
                       (usage_ & usage::Dynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW));
    return glGetError() == GL_NO_ERROR;
}

void IndexBuffer::releaseGl() {
    if (Device* dev = device(); dev && name_) {
        dev->impl().gl.forgetBuffer(name_);
        glDeleteBuffers(1, &name_);
    }
    name_ = 0;
}

Result IndexBuffer::lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) {
    return lock_.begin(data_, offset, size, flags, data);
}

Result IndexBuffer::unlock() {
    bool changed = false;
    if (const Result ended = lock_.end(changed); ended != result::Ok) return ended;
    Device* dev = device();
    if (!dev || !name_ || !changed) return result::Ok;
    DeviceImpl& d = dev->impl();
    const GLenum target = bindForFilling(d.gl, name_);
    VK_GL(glBufferSubData(target, lock_.offset, lock_.size, data_.data() + lock_.offset));
    ++d.stats.bufferUploads;
    return result::Ok;
}

}  // namespace platform::gfx
