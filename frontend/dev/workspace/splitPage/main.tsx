// A page of the development server (/dev/workspace/splitPage/index.html): one chat and
// its contextual panel in the split workspace, for the browser tests and screenshots of the split.
// The production build does not include it. It counts React commits in `window.splitCommits`, so a
// test can tell that a divider drag renders nothing.
// The page's style sheet is a file, not something a platform area's entry point can export.
import '../../../platform/styles/app.css';
import { MessageSquareText, PanelRightOpen, Table2 } from 'lucide-react';
import { Profiler, StrictMode, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { ThemeProvider } from '../../../platform/appearance';
import { Button, chromeIconButtonClassName, CHROME_CONTROL_SIZE_CLASS, Textarea, TITLEBAR_HEIGHT_CLASS } from '../../../platform/ui';
import { ContextualHideButton, ContextualMaximizeToggle } from '../../../workspace/layout/ContextualPanelActions';
import { WorkspaceLayoutProvider } from '../../../workspace/layout/WorkspaceLayoutProvider';
import { useWorkspaceLayout } from '../../../workspace/layout/workspaceLayoutContext';
import { WorkspaceSplit, WorkspaceSplitChat, WorkspaceSplitPanel } from '../../../workspace/layout/WorkspaceSplit';

declare global {
  interface Window {
    splitCommits: number;
  }
}
window.splitCommits = 0;

const ROWS = [
  ['Operating expenses', '1,204,300', '1,180,000', '+2.1%'],
  ['Payroll', '842,120', '850,000', '−0.9%'],
  ['Cloud services', '96,480', '88,000', '+9.6%'],
  ['Travel', '31,905', '40,000', '−20.2%'],
  ['Professional fees', '58,700', '55,000', '+6.7%'],
];

function ChatColumn() {
  const { contextualVisible, setContextualVisible } = useWorkspaceLayout();
  const [draft, setDraft] = useState('');
  const [messages, setMessages] = useState(['Compare the budget with last quarter and flag anything above 5%.']);
  const send = () => {
    if (draft.trim() === '') return;
    setMessages((current) => [...current, draft.trim()]);
    setDraft('');
  };
  return (
    <WorkspaceSplitChat data-testid="chat-band" aria-label="Conversation">
      <header className={`flex ${TITLEBAR_HEIGHT_CLASS} shrink-0 items-center gap-2 border-b border-border px-4`}>
        <MessageSquareText aria-hidden="true" className="size-4 text-muted-foreground" />
        <h1 className="min-w-0 flex-1 truncate text-sm font-medium">Quarterly close</h1>
        {!contextualVisible && (
          <button
            type="button"
            data-testid="map-visibility-toggle"
            aria-label="Open panel"
            className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}
            onClick={() => setContextualVisible(true)}
          >
            <PanelRightOpen aria-hidden="true" />
          </button>
        )}
      </header>
      <ol className="flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto p-4" aria-label="Messages">
        {messages.map((message, index) => (
          <li key={index} className="max-w-prose self-end rounded-2xl bg-secondary px-3 py-2 text-sm">
            {message}
          </li>
        ))}
      </ol>
      <form
        className="flex items-end gap-2 border-t border-border p-3"
        onSubmit={(event) => {
          event.preventDefault();
          send();
        }}
      >
        <Textarea
          data-testid="chat-composer-input"
          aria-label="Message"
          rows={2}
          value={draft}
          onChange={(event) => setDraft(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && !event.shiftKey) {
              event.preventDefault();
              send();
            }
          }}
        />
        <Button type="submit" data-testid="chat-composer-submit" aria-label="Send message" disabled={draft.trim() === ''}>
          Send
        </Button>
      </form>
    </WorkspaceSplitChat>
  );
}

function ContextualPanel() {
  return (
    <WorkspaceSplitPanel data-testid="map-band" aria-label="Project contextual panel" data-surface="app:aa:budget">
      <div className={`flex ${TITLEBAR_HEIGHT_CLASS} shrink-0 items-center gap-2 border-b border-border px-3`}>
        <div role="tablist" aria-label="Contextual surfaces" className="flex min-w-0 flex-1 items-center">
          <button type="button" role="tab" aria-selected="true" className="flex items-center gap-1.5 rounded-md bg-secondary px-2.5 py-1 text-sm">
            <Table2 aria-hidden="true" className="size-4" />
            Budget
          </button>
        </div>
        <ContextualMaximizeToggle />
        <ContextualHideButton />
      </div>
      <div className="min-h-0 flex-1 overflow-auto p-4">
        <table className="w-full text-left text-sm">
          <thead className="text-muted-foreground">
            <tr>
              <th className="py-2 font-medium">Line</th>
              <th className="py-2 text-right font-medium">Actual</th>
              <th className="py-2 text-right font-medium">Budget</th>
              <th className="py-2 text-right font-medium">Change</th>
            </tr>
          </thead>
          <tbody>
            {ROWS.map(([line, actual, budget, change]) => (
              <tr key={line} className="border-t border-border">
                <td className="py-2">{line}</td>
                <td className="py-2 text-right tabular-nums">{actual}</td>
                <td className="py-2 text-right tabular-nums">{budget}</td>
                <td className="py-2 text-right tabular-nums">{change}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </WorkspaceSplitPanel>
  );
}

function SplitDemoPage() {
  return (
    <Profiler id="split" onRender={() => (window.splitCommits += 1)}>
      <WorkspaceLayoutProvider workspaceScope="chat:demo">
        <WorkspaceSplit className="text-foreground">
          <ChatColumn />
          <ContextualPanel />
        </WorkspaceSplit>
      </WorkspaceLayoutProvider>
    </Profiler>
  );
}

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider userId={undefined}>
        <SplitDemoPage />
      </ThemeProvider>
    </StrictMode>,
  );
}
