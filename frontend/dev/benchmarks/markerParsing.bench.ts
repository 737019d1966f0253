// Prints how long reading attachment markers and stripping control blocks takes on crafted texts
// of about 200 KB that make a careless pattern backtrack. Run from frontend/:
//   npx jiti dev/benchmarks/markerParsing.bench.ts
// Goal: each case under 100 ms, so that one stored message can never freeze the chat.
import { stripAgentControlBlocks } from '../../chat/turns/agentText';
import { parseAttachmentMarkers } from '../../chat/messages/attachmentMarkers';

const REPEAT = 16_000;
const cases: [string, () => unknown][] = [
  ['markers: name and size repeated without a closing bracket', () => parseAttachmentMarkers('[File adjunto: ' + 'x; 1 bytes; '.repeat(REPEAT))],
  ['markers: a long content type without a closing bracket', () => parseAttachmentMarkers('[File adjunto: x; 1 bytes; ' + 'a'.repeat(REPEAT * 10))],
  ['markers: openings only', () => parseAttachmentMarkers('[File adjunto: '.repeat(REPEAT))],
  ['tools: openings with attributes, never closed', () => stripAgentControlBlocks('<tools '.repeat(REPEAT))],
  ['tools: openings, never closed', () => stripAgentControlBlocks('<tools>'.repeat(REPEAT))],
];
for (const [name, run] of cases) {
  let best = Infinity;
  for (let round = 0; round < 3; round += 1) {
    const started = performance.now();
    run();
    best = Math.min(best, performance.now() - started);
  }
  console.log(`${name}: ${best.toFixed(1)} ms`);
}
