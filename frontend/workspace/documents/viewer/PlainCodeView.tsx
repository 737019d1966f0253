// Code without highlighting, and the properties of the code viewer a host lends to text documents.
// Apart from the document views so that a frame that only needs the plain view does not load them.
export interface CodeViewerPanelProps {
  code: string;
  language: string;
  /** The prefix of the viewer's element identifiers. */
  testId: string;
  copyLabel: string;
  copyDescription: string;
}

/** Code without highlighting, where no code viewer is lent. */
export function PlainCodeView({ code, testId }: CodeViewerPanelProps) {
  return (
    <pre data-testid={`${testId}-code`} className="overflow-auto whitespace-pre rounded-md bg-muted/40 p-3 font-mono text-[13px] leading-5">
      {code}
    </pre>
  );
}
