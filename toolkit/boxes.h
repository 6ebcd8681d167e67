// Single-line framed boxes that become the text window, and the prompt box.
#pragma once

// The common steps: frame in frame_attr, optional shadow, interior cleared
// in interior_attr and made the text window.  via_console draws the frame
// with the console library's character output instead of put_st.
void frame_box(int left, int top, int right, int bottom, int frame_attr, int interior_attr,
               bool shadow, bool via_console = false);
// Darkens (attribute 8) the cells under a box's shadow.
void box_shadow(int left, int top, int right, int bottom);
// zrview's member: heading colour, with shadow.
void s_frame(int left, int top, int right, int bottom);
// One message in the running program's prompt box, then a wait for a key or click.
void prompt_box(const char* message);
