// The component page of the development server (/dev/platform/componentPage/index.html): every
// shared component in both themes and both packages. The production build does not include it.
import '../../../platform/styles/app.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { ThemeProvider } from '../../../platform/appearance/ThemeProvider';
import { ComponentPage } from './ComponentPage';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <ComponentPage />
      </ThemeProvider>
    </StrictMode>,
  );
}
