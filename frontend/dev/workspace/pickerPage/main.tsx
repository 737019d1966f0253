// A page of the development server (/dev/workspace/pickerPage/index.html): a project's
// contextual panel with its tab strip, the "Open tab" menu and, while no tab is selected, the
// surface picker, all over the project's inventories. The production build does not include it.
// Open it with "?apiBase=<server origin>/api&project=<id>" to use a fake workspace server
// (frontend/e2e/surfacePicker.e2e.ts starts one); a session cookie must be set there.
// The page's style sheet is a file, not something a platform area's entry point can export.
import '../../../platform/styles/app.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { setApiBase } from '../../../platform/api';
import { ThemeProvider } from '../../../platform/appearance';
import { PickerDevPage } from './PickerDevPage';

const query = new URLSearchParams(window.location.search);
const apiBase = query.get('apiBase');
if (apiBase) setApiBase(apiBase);

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <PickerDevPage projectId={query.get('project') ?? 'demo-project'} />
      </ThemeProvider>
    </StrictMode>,
  );
}
