/*
 * Keeps vertex bytes in memory and mirrors them in a GL buffer. createGl uploads the whole copy;
 * after that, unlock sends a changed range through sendRange. Since releaseGl leaves data_ alone,
 * a later createGl can restore the contents.
 */
#include "platform/gfx/vertex_buffer.h"

#include "platform/gfx/device.h"
#include "platform/gfx/device_impl.h"

namespace platform::gfx {

namespace {

GLenum bufferUsage(std::uint32_t usage) { return (usage & usage::Dynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW; }

// Sends bytes of a buffer's memory copy to its GL store. A discard of the whole
// buffer first gives GL a fresh store, so it need not wait for draws still
// reading the old one.
void sendRange(DeviceImpl& d, GLuint name, const std::uint8_t* data, std::uint32_t length, std::uint32_t offset,
               std::uint32_t size, bool discard, GLenum usage) {
    d.gl.bindCopyWriteBuffer(name);
    // A partial discard keeps the old store, because a fresh one would lose the bytes outside the
    // range.
    if (discard && offset == 0 && size == length) {
        VK_GL(glBufferData(GL_COPY_WRITE_BUFFER, length, nullptr, usage));
    }
    VK_GL(glBufferSubData(GL_COPY_WRITE_BUFFER, offset, size, data + offset));
    ++d.stats.bufferUploads;
}

}  // namespace

VertexBuffer::VertexBuffer(Device& device, std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool pool)
    : GpuResource(device, pool), data_(length, 0), usage_(usage), fvf_(fvf) {}

// Released here because the override can no longer be reached once the base destructor runs.
VertexBuffer::~VertexBuffer() { releaseGl(); }

bool VertexBuffer::createGl() {
    DeviceImpl& d = device()->impl();
    VK_GL(glGenBuffers(1, &name_));
    d.gl.bindCopyWriteBuffer(name_);
    VK_GL(glBufferData(GL_COPY_WRITE_BUFFER, data_.size(), data_.data(), bufferUsage(usage_)));
    return glGetError() == GL_NO_ERROR;
}

void VertexBuffer::releaseGl() {
    Device* dev = device();
    if (dev) {
        DeviceImpl& d = dev->impl();
        if (vao_) {
            // GL may hand out a deleted name again, so d.gl forgets each name before it is
            // deleted.
            d.gl.forgetVertexArray(vao_);
            glDeleteVertexArrays(1, &vao_);
        }
        if (name_) {
            d.gl.forgetBuffer(name_);
            glDeleteBuffers(1, &name_);
        }
    }
    // Zeroed names make a second call, such as the destructor's, delete nothing.
    vao_ = name_ = 0;
}

Result VertexBuffer::lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) {
    return lock_.begin(data_, offset, size, flags, data);
}

Result VertexBuffer::unlock() {
    bool changed = false;
    if (const Result ended = lock_.end(changed); ended != result::Ok) return ended;
    Device* dev = device();
    // Without a GL buffer the write simply stays in data_, which createGl uploads in full.
    if (!dev || !name_ || !changed) return result::Ok;
    sendRange(dev->impl(), name_, data_.data(), length(), lock_.offset, lock_.size, (lock_.flags & lockflag::Discard) != 0,
              bufferUsage(usage_));
    return result::Ok;
}

}  // namespace platform::gfx
