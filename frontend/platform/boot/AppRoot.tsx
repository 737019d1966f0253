// The root of the application. The route table with its guards and providers takes the place of
// the single start route when the pages exist.
import { BrowserRouter, Route, Routes } from 'react-router';
import { ThemeProvider } from '../appearance/ThemeProvider';
import { UiLanguageSync } from '../i18n/UiLanguageSync';
import { StartPage } from './StartPage';

export function AppRoot() {
  // The authentication client's session feeds userId once it exists; until then the account
  // remembered on this device keeps its appearance and no migration runs.
  return (
    <ThemeProvider userId={undefined}>
      <BrowserRouter>
        <UiLanguageSync />
        <Routes>
          <Route path="*" element={<StartPage />} />
        </Routes>
      </BrowserRouter>
    </ThemeProvider>
  );
}
