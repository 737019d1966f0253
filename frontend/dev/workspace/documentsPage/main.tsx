// A page of the development server (/dev/workspace/documentsPage/index.html) where a project's
// documents are uploaded through the upload dialog and the page's upload queue, and listed as the
// server stores them. The production build does not include it. Open it with
// "?apiBase=<server origin>/api&project=<id>" to use a fake workspace server
// (frontend/e2e/documentUploads.e2e.ts starts one); a session cookie must be set there. Inside the
// desktop shell (frontend/e2e/desktop/folderUpload.desktop.ts) it uses the shell's session instead.
// The page's style sheet is a file, not something a platform area's entry point can export.
import '../../../platform/styles/app.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { loadUploadLimits, uploadManager } from '../../../chat';
import { setApiBase } from '../../../platform/api';
import { ThemeProvider } from '../../../platform/appearance';
import { Toaster } from '../../../platform/routing';
import { installDesktopSessionBootstrap } from '../../../platform/session';
import { setDocumentUploadLimitsSource } from '../../../workspace/documents/documentUploadLimits';
import { DocumentsDevPage } from './DocumentsDevPage';

const query = new URLSearchParams(window.location.search);
const apiBase = query.get('apiBase');
if (apiBase) setApiBase(apiBase);
setDocumentUploadLimitsSource({
  load: loadUploadLimits,
  current: () => uploadManager.limits(),
  subscribe: (listener) => uploadManager.subscribe(listener),
});

// Inside the desktop shell requests carry the session's bearer token, as in the program.
await installDesktopSessionBootstrap();

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <DocumentsDevPage projectId={query.get('project') ?? 'demo-project'} />
        <Toaster />
      </ThemeProvider>
    </StrictMode>,
  );
}
