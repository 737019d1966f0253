// A page of the development server (/dev/chat/uploadsPage/index.html) where files are chosen,
// uploaded with the page's upload manager, and resumed after a reload, on a draft scope. The
// production build does not include it. Open it with "?apiBase=<server origin>/api" to use a fake
// workspace server (frontend/e2e/uploads.e2e.ts starts one); a session cookie must be set there.
// The page's style sheet is a file, not something a platform area's entry point can export.
import '../../../platform/styles/app.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { setApiBase } from '../../../platform/api';
import { ThemeProvider } from '../../../platform/appearance';
import { UploadsDevPage } from './UploadsDevPage';

const apiBase = new URLSearchParams(window.location.search).get('apiBase');
if (apiBase) setApiBase(apiBase);

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <UploadsDevPage />
      </ThemeProvider>
    </StrictMode>,
  );
}
