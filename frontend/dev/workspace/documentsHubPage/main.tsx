// A page of the development server (/dev/workspace/documentsHubPage/index.html) showing a project's
// documents surface: the documents browser with its upload dialog. The production build does not
// include it. Open it with "?apiBase=<server origin>/api&project=<id>" against a fake workspace
// server (frontend/e2e/documentsHub.e2e.ts starts one); a session cookie must be set there.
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
import { DocumentsSurface } from '../../../workspace/documents/surfaces/DocumentsSurface';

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

const projectId = query.get('project') ?? 'demo-project';
const opened = document.createElement('output');
opened.dataset.testid = 'opened-document';
opened.className = 'sr-only';
document.body.append(opened);

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <main className="flex h-screen flex-col bg-background text-foreground">
          <DocumentsSurface
            projectId={projectId}
            projectName="Month-end close"
            onOpenDocument={(opening) => {
              opened.textContent = opening.path;
            }}
            documentHref={(linked) => `/projects/${encodeURIComponent(projectId)}?surface=document:${linked.id}`}
          />
        </main>
        <Toaster />
      </ThemeProvider>
    </StrictMode>,
  );
}
