// The root of the application. The route table with its guards and providers takes the place of
// the single start route when the pages exist.
import { BrowserRouter, Route, Routes } from 'react-router';
import { StartPage } from './StartPage';

export function AppRoot() {
  return (
    <BrowserRouter>
      <Routes>
        <Route path="*" element={<StartPage />} />
      </Routes>
    </BrowserRouter>
  );
}
