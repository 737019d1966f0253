// The styles a screenshot of a page carries.
export { SCREENSHOT_STYLE_PROPERTIES } from './screenshotStyles';
