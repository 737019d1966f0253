// How each message of the thread is laid out.

/**
 * Messages out of view are neither laid out nor painted; each keeps the height it last had on
 * screen (12rem until then), so a long conversation paints and streams as fast as a short one.
 * The clip margin keeps focus rings at the message's edges visible.
 */
export const MESSAGE_ROW_CLASSES = '[content-visibility:auto] [contain-intrinsic-size:auto_12rem] [overflow-clip-margin:0.5rem]';
