// A development page (/dev/chat/annotationViewportPage/index.html): an annotation viewport around a
// table of 500 rows and 20 columns in a 1,600 × 1,000 surface, inside the annotation session
// provider. `window.annotationViewportPage` starts ask mode and hands out the session. The
// production build does not include it; the viewport benchmark builds it on its own.
import '../../../platform/styles/app.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { ThemeProvider } from '../../../platform/appearance';
import { AnnotationViewportDevPage } from './AnnotationViewportDevPage';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <AnnotationViewportDevPage />
      </ThemeProvider>
    </StrictMode>,
  );
}
