// The start of the page, run once when the module script has been evaluated: the diagnostics
// recorders first, then the desktop session bootstrap around them (so a request passes the
// bootstrap, then the recorder, then the network), and the application only when the bootstrap
// succeeded.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { installDiagnosticsBuffer } from '../diagnostics/diagnosticsBuffer';
// The text instance initialises itself when its module is evaluated, before anything renders.
import '../i18n/i18n';
import { installDesktopSessionBootstrap } from '../session/desktopSessionBootstrap';
import { AppRoot } from './AppRoot';

export const SAVED_SESSION_FAILURE_TEXT =
  'Could not access your saved session. Allow Quarlent to access macOS Keychain, then restart the app.';

export interface StartUpSteps {
  installDiagnostics: () => void;
  installSessionBootstrap: () => Promise<void>;
  renderApplication: (root: HTMLElement) => void;
}

const pageSteps: StartUpSteps = {
  installDiagnostics: installDiagnosticsBuffer,
  installSessionBootstrap: installDesktopSessionBootstrap,
  renderApplication: (root) => {
    createRoot(root).render(
      <StrictMode>
        <AppRoot />
      </StrictMode>,
    );
  },
};

/**
 * Starts the page in the element with the id "root". When the saved session cannot be read, the
 * page shows only the failure text and starts nothing else; it stays so until the user restarts.
 */
export async function startUp(steps: StartUpSteps = pageSteps): Promise<void> {
  const root = document.getElementById('root');
  if (!root) throw new Error('the page has no element with the id "root"');
  steps.installDiagnostics();
  try {
    await steps.installSessionBootstrap();
  } catch {
    root.textContent = SAVED_SESSION_FAILURE_TEXT;
    return;
  }
  steps.renderApplication(root);
}
