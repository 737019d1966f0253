// A development page (/dev/chat/threadPage/index.html) that shows the thread view
// with fixture messages and a scripted live turn (ThreadDevPage says how to steer it). The
// production build does not include it; its browser test and the thread benchmark build it on
// their own; the reply test inside the desktop shell (frontend/e2e/desktop/replyLinks.desktop.ts) too.
// The page's style sheet is a file, not something a platform area's entry point can export.
import '../../../platform/styles/app.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import { setApiBase } from '../../../platform/api';
import { ThemeProvider } from '../../../platform/appearance';
import { installDesktopSessionBootstrap } from '../../../platform/session';
import { WorkspaceLayoutProvider } from '../../../workspace';
import { ThreadDevPage } from './ThreadDevPage';

// "?apiBase=<server origin>/api" sends the page's requests (a citation's fragment) to a fake workspace server.
const apiBase = new URLSearchParams(window.location.search).get('apiBase');
if (apiBase) setApiBase(apiBase);

// Inside the desktop shell requests carry the session's bearer token, as in the program.
await installDesktopSessionBootstrap();

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <BrowserRouter>
          <WorkspaceLayoutProvider workspaceScope="chat:dev">
            <ThreadDevPage />
          </WorkspaceLayoutProvider>
        </BrowserRouter>
      </ThemeProvider>
    </StrictMode>,
  );
}
