// The composer's dictation button: nothing while the thread offers no dictation; once it does, the
// controls load (they stay off the page's start, since most composers never dictate).
import { onDemandModule } from '../../platform';
import { useThreadState } from '../runtime/ChatRuntimeProvider';

const dictationControls = onDemandModule(() => import('./DictationControls'));
const DictationControlsOnDemand = dictationControls.view(
  (module) => module.DictationControls,
  () => null,
);

export function DictationButton() {
  const capable = useThreadState((state) => state.capabilities.dictation);
  return capable ? <DictationControlsOnDemand /> : null;
}
