// The code viewer loads with the first code it shows; until then the code shows plain in its place.
import { onDemandModule } from '../../platform/routing';
import type { CodeViewerPanelProps } from './CodeViewerPanel';

const codeViewer = onDemandModule(() => import('./CodeViewerPanel'));

function PlainCodePlaceholder({ code, testId = 'automation-node-ruleset' }: CodeViewerPanelProps) {
  return (
    <pre data-testid={`${testId}-code`} aria-busy="true" className="overflow-auto whitespace-pre rounded-md border border-border p-3 font-mono text-[13px] leading-5">
      {code}
    </pre>
  );
}

const CodeViewerView = codeViewer.view((module) => module.CodeViewerPanel, PlainCodePlaceholder);

export function CodeViewerPanelOnDemand(props: CodeViewerPanelProps) {
  return <CodeViewerView {...props} />;
}
