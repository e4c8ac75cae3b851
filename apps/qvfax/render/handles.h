// Owners for the C objects of Cairo, Pango, GLib and Poppler, so that every
// object is released on every path, exceptions included.
#pragma once

#include <memory>

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

namespace qvfax::render {

template <auto Release> struct Releaser {
    template <class T> void operator()(T* object) const { Release(object); }
};

using CairoSurface = std::unique_ptr<cairo_surface_t, Releaser<cairo_surface_destroy>>;
using CairoContext = std::unique_ptr<cairo_t, Releaser<cairo_destroy>>;
using FontDescription =
    std::unique_ptr<PangoFontDescription, Releaser<pango_font_description_free>>;
using AttributeList = std::unique_ptr<PangoAttrList, Releaser<pango_attr_list_unref>>;
// Any GObject: a Pango context or layout, a Poppler document or page, a pixbuf.
template <class T> using GObjectRef = std::unique_ptr<T, Releaser<g_object_unref>>;
using GErrorRef = std::unique_ptr<GError, Releaser<g_error_free>>;

} // namespace qvfax::render
