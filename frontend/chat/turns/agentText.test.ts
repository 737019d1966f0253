import { describe, expect, it } from 'vitest';
import { stripAgentControlBlocks } from './agentText';

describe('stripAgentControlBlocks', () => {
  const cases: { name: string; text: string; shown: string }[] = [
    {
      name: 'a question block and everything after it go',
      text: 'Which file?\n\n[AskUserQuestion]\n{"version":1,"questions":[]}',
      shown: 'Which file?',
    },
    { name: 'the plan review block with its controls word', text: 'Plan ready.\n[PlanReview controls]\n{"planId":"p"}', shown: 'Plan ready.' },
    { name: 'the approval block', text: 'I need approval.[ExactActionApproval]{}', shown: 'I need approval.' },
    { name: 'the first of several markers decides', text: 'A [PlanReview] B [AskUserQuestion] C', shown: 'A' },
    { name: 'a marker in another letter case is ordinary text', text: 'Say [askuserquestion] here', shown: 'Say [askuserquestion] here' },
    { name: 'tools blocks go, with attributes and in any case', text: 'Before <TOOLS id="1">call()</Tools> after', shown: 'Before  after' },
    { name: 'a lone tools tag goes', text: 'Text </tools> more <tools>', shown: 'Text  more' },
    { name: 'a tag that only starts with "tools" stays', text: 'See <toolset> here', shown: 'See <toolset> here' },
    { name: 'another tag named with "tools" and a dash stays', text: 'A <tools-list> b </tools> c', shown: 'A <tools-list> b  c' },
    { name: 'blocks one after another go, the text between stays', text: 'a<tools>x</tools>b<tools/>y</tools>c', shown: 'abc' },
    { name: 'runs of blank lines shrink to one', text: 'One\n\n\n\nTwo\n\n\nThree', shown: 'One\n\nTwo\n\nThree' },
    { name: 'a text made only of a control block is empty', text: '  [AskUserQuestion] {"questions":[]}', shown: '' },
  ];
  it.each(cases)('$name', ({ text, shown }) => {
    expect(stripAgentControlBlocks(text)).toBe(shown);
  });
});
