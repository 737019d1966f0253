// The keyboard focus ring that every control of the design system shares: a 2 px ring-coloured
// outline 2 px off the control while it has keyboard focus, and no outline otherwise.
//
// In Tailwind 4 `outline-none` and `outline-hidden` both set the outline style to none through a
// variable that the width classes read, so a ring needs its solid style restated on focus.
// `outline-hidden` (not `outline-none`) keeps a transparent outline in forced-colours mode, where
// the system draws it in its own colour.

/** Outline 2 px off the control: buttons, switches, radio items, links. */
export const FOCUS_RING_CLASSES =
  'outline-hidden focus-visible:outline-2 focus-visible:outline-solid focus-visible:outline-offset-2 focus-visible:outline-ring';

/** The same ring drawn inside the control's box, for rows that fill a scrolling list. */
export const INSET_FOCUS_RING_CLASSES =
  'outline-hidden focus-visible:outline-2 focus-visible:outline-solid focus-visible:-outline-offset-2 focus-visible:outline-ring';

/** A link inside running text: primary ink, underlined on hover, with the focus ring. */
export const TEXT_LINK_CLASSES = `rounded-xs font-medium text-primary-ink underline-offset-4 hover:underline ${FOCUS_RING_CLASSES}`;
