// Viewers of documents: PDF pages.
export { PdfPagesView } from './PdfPagesView';
