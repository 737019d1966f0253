// A page of the development server (/dev/platform/surfacePoolPage/index.html) that keeps
// one framed surface across routes, for the browser tests of the surface pool. The production build
// does not include it.
import { StrictMode, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { MemoryRouter, Route, Routes, useNavigate } from 'react-router';
import { PersistentSurface } from '../../../platform/routing/surfacePool/PersistentSurface';
import { SurfacePoolProvider } from '../../../platform/routing/surfacePool/SurfacePoolProvider';
import { useSurfaceTransfer } from '../../../platform/routing/surfacePool/surfacePoolContext';

// The frame counts its loads in the page, so a reload shows.
const FRAME_DOCUMENT = '<script>parent.postMessage("frame-loaded", "*")</script><p>surface</p>';

function FramedSurface() {
  return (
    <PersistentSurface instanceKey="app:demo">
      <iframe title="kept surface" srcDoc={FRAME_DOCUMENT} />
    </PersistentSurface>
  );
}

function Links() {
  const navigate = useNavigate();
  const transfer = useSurfaceTransfer();
  return (
    <nav>
      <button type="button" onClick={() => void navigate('/a')}>to a</button>
      <button type="button" onClick={() => void navigate('/b')}>to b</button>
      <button type="button" onClick={() => void navigate('/elsewhere')}>to elsewhere</button>
      <button
        type="button"
        onClick={() => {
          transfer?.(['app:demo'], '/chats/9');
          void navigate('/chats/9');
        }}
      >
        start session
      </button>
    </nav>
  );
}

function ChatPage() {
  const [open, setOpen] = useState(false);
  return open ? (
    <FramedSurface />
  ) : (
    <button type="button" onClick={() => setOpen(true)}>
      open panel
    </button>
  );
}

function DemoPage() {
  return (
    <MemoryRouter initialEntries={['/a']}>
      <SurfacePoolProvider>
        <Links />
        <Routes>
          <Route path="/a" element={<section data-page="a"><FramedSurface /></section>} />
          {/* Another element type, so that the page is a new one rather than the first one updated. */}
          <Route path="/b" element={<article data-page="b"><FramedSurface /></article>} />
          <Route path="/chats/9" element={<ChatPage />} />
          <Route path="*" element={<p>elsewhere</p>} />
        </Routes>
      </SurfacePoolProvider>
    </MemoryRouter>
  );
}

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <DemoPage />
    </StrictMode>,
  );
}
