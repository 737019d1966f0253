// A development page (/dev/chat/annotationsPage/index.html): the annotation session provider around
// a small sheet whose cells can be picked in ask mode, the "Ask about" toggle and the pending
// comments above a stand-in composer. AnnotationsDevPage says how to steer it. The production
// build does not include it; its browser test and the annotation benchmark build it on their own.
// The page's style sheet is a file, not something a platform area's entry point can export.
import '../../../platform/styles/app.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import { ThemeProvider } from '../../../platform/appearance';
import { AnnotationsDevPage } from './AnnotationsDevPage';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <BrowserRouter>
          <AnnotationsDevPage />
        </BrowserRouter>
      </ThemeProvider>
    </StrictMode>,
  );
}
