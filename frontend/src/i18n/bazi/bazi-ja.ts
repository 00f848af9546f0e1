// The `bazi` namespace in ja, fetched the first time that language is shown:
// for now the reference dictionary of the inspector.
import dictionary from '../../bazi/inspector/dictionary/ja';
import type { TextTree } from '../textTree';

const texts: TextTree = { ...dictionary };

export default texts;
