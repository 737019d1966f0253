// What a screenshot of a part of the page copies from the page's styles onto its clone.

const SIDES = ['top', 'right', 'bottom', 'left'];
const CORNERS = ['top-left', 'top-right', 'bottom-right', 'bottom-left'];

/**
 * The computed style properties copied onto each cloned element of a screenshot: those that change
 * how the page looks. The screenshot library otherwise copies every property of every element (some
 * 400 to 800 each), which made the clone and its picture many times larger and slower to draw.
 */
export const SCREENSHOT_STYLE_PROPERTIES: readonly string[] = [
  // Box and placement
  'display', 'position', ...SIDES, 'z-index', 'float', 'clear', 'box-sizing',
  'width', 'height', 'min-width', 'min-height', 'max-width', 'max-height', 'aspect-ratio',
  ...SIDES.map((side) => `margin-${side}`), ...SIDES.map((side) => `padding-${side}`),
  ...SIDES.flatMap((side) => [`border-${side}-width`, `border-${side}-style`, `border-${side}-color`]),
  ...CORNERS.map((corner) => `border-${corner}-radius`),
  'overflow-x', 'overflow-y', 'visibility', 'opacity', 'box-shadow', 'outline-color', 'outline-style', 'outline-width', 'outline-offset',
  'transform', 'transform-origin', 'translate', 'rotate', 'scale', 'clip-path', 'filter', 'mix-blend-mode', 'isolation', 'zoom',
  // Flex and grid
  'flex-direction', 'flex-wrap', 'flex-grow', 'flex-shrink', 'flex-basis', 'order',
  'justify-content', 'justify-items', 'justify-self', 'align-content', 'align-items', 'align-self', 'row-gap', 'column-gap',
  'grid-template-columns', 'grid-template-rows', 'grid-template-areas', 'grid-auto-flow', 'grid-auto-columns', 'grid-auto-rows',
  'grid-column-start', 'grid-column-end', 'grid-row-start', 'grid-row-end',
  // Tables and lists
  'table-layout', 'border-collapse', 'border-spacing', 'caption-side', 'empty-cells', 'vertical-align',
  'list-style-type', 'list-style-position', 'list-style-image',
  // Text
  'color', 'font-family', 'font-size', 'font-weight', 'font-style', 'font-stretch', 'font-variant-numeric', 'font-variant-caps',
  'font-feature-settings', 'font-variation-settings', 'font-kerning', '-webkit-font-smoothing', 'line-height', 'letter-spacing', 'word-spacing',
  'text-align', 'text-indent', 'text-transform', 'text-overflow', 'text-shadow', 'text-decoration-line', 'text-decoration-style',
  'text-decoration-color', 'text-decoration-thickness', 'text-underline-offset', 'white-space', 'word-break', 'overflow-wrap', 'hyphens',
  'tab-size', 'direction', 'unicode-bidi', 'writing-mode', '-webkit-line-clamp', '-webkit-box-orient',
  // Backgrounds, controls, images and drawings
  'background-color', 'background-image', 'background-size', 'background-position-x', 'background-position-y', 'background-repeat',
  'background-clip', 'background-origin', 'appearance', 'accent-color', 'color-scheme', 'object-fit', 'object-position',
  'fill', 'fill-opacity', 'fill-rule', 'stroke', 'stroke-width', 'stroke-opacity', 'stroke-linecap', 'stroke-linejoin', 'stroke-dasharray',
];
