// The document viewer's parts, loaded when the chat's source viewer first needs them.
import type { DocumentViewerPartsHost } from '../../chat';

export const loadDocumentViewerParts = (): Promise<DocumentViewerPartsHost> => import('./documentViewerPartsLoan').then((module) => module.DOCUMENT_VIEWER_PARTS);
