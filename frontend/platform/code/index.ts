// Code highlighting, in a worker, loaded on demand.
export { asError, once } from './loadOnce';
export { highlightCode, highlightCodeAsMarkup, prepareHighlighter } from './highlightCode';
