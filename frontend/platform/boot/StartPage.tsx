// Stand-in for the route table: one page that shows the client started and in which mode.
import { isDesktopSessionMode } from '../session/desktopSessionBootstrap';

export function StartPage() {
  const mode = isDesktopSessionMode() ? 'desktop' : 'browser';
  return (
    <main data-slot="start-page" data-session-mode={mode} className="flex min-h-screen items-center justify-center bg-background text-foreground">
      <div className="flex flex-col items-center gap-3">
        <img src="/brand/quarlent-isotype.svg" alt="" width={48} height={48} />
        <h1 className="text-xl font-semibold">Quarlent Code</h1>
      </div>
    </main>
  );
}
