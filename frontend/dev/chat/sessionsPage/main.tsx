// A page of the development server (/dev/chat/sessionsPage/index.html) that lists the member's
// sessions and pinned chats as the sidebar will, follows the server's changes and pins and unpins
// chats. The production build does not include it. Open it with "?apiBase=<server origin>/api" to
// use a fake workspace server (frontend/e2e/sessions.e2e.ts starts one); a session cookie must be
// set there. Under `npm run dev` it needs no parameter and shows the demo account's chats.
// The page's style sheet is a file, not something a platform area's entry point can export.
import '../../../platform/styles/app.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { setApiBase } from '../../../platform/api';
import { ThemeProvider } from '../../../platform/appearance';
import { Toaster } from '../../../platform/routing';
import { SessionsDevPage } from './SessionsDevPage';

const apiBase = new URLSearchParams(window.location.search).get('apiBase');
if (apiBase) setApiBase(apiBase);

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <SessionsDevPage />
        <Toaster />
      </ThemeProvider>
    </StrictMode>,
  );
}
