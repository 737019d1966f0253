// The chat's workspace hosts as a test of a chat view needs them: only the document viewer's
// parts, which the app lends the source viewer.
import type { ChatWorkspaceHosts } from '../chat';
import { loadDocumentViewerParts } from '../workspace/surfaces/documentViewerPartsOnDemand';

export const DOCUMENT_VIEWER_HOSTS = { loadDocumentViewerParts } as unknown as ChatWorkspaceHosts;
