// A page of the development server (/dev/chat/composerPage/index.html): the composer's editor over
// a chat runtime of its own, with switches for what the thread decides (a running turn, sending
// held back, the length block, an open trigger menu). The production build does not include it.
// The page's style sheet is a file, not something a platform area's entry point can export.
import '../../../platform/styles/app.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { ThemeProvider } from '../../../platform/appearance';
import { ComposerDevPage } from './ComposerDevPage';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <ComposerDevPage />
      </ThemeProvider>
    </StrictMode>,
  );
}
