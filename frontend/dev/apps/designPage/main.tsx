// A page of the development server (/dev/apps/designPage/index.html): the App design proposal
// editor at the last step of an interview, driven by the decision dock's own reducer, with the
// answer it gives shown below. The production build does not include it.
// The page's style sheet is a file, not something a platform area's entry point can export.
import '../../../platform/styles/app.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { ThemeProvider } from '../../../platform/appearance';
import { ProposalEditorDevPage } from './ProposalEditorDevPage';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <ProposalEditorDevPage />
      </ThemeProvider>
    </StrictMode>,
  );
}
