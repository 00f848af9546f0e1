#!/usr/bin/env node
// Generates, from the one command table (src/shell/commands.json), the host's
// registry with its typed argument readers and the page's command wrappers.
//
//   node tools/gen-commands.mjs                 -> frontend/src/host/commands.generated.ts
//   node tools/gen-commands.mjs --cpp OUT.cpp --shards N
//                                    -> the C++ registry: OUT.cpp and OUT_0.cpp … OUT_{N-1}.cpp
import { readFileSync, writeFileSync, existsSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const table = JSON.parse(readFileSync(join(root, 'src/shell/commands.json'), 'utf8'));

const SCALARS = {
  text: { cpp: 'std::string', ts: 'string' },
  bool: { cpp: 'bool', ts: 'boolean' },
  i8: { cpp: 'std::int8_t', ts: 'number' },
  i64: { cpp: 'std::int64_t', ts: 'number' },
  u8: { cpp: 'std::uint8_t', ts: 'number' },
  u16: { cpp: 'std::uint16_t', ts: 'number' },
  u32: { cpp: 'std::uint32_t', ts: 'number' },
  u64: { cpp: 'std::uint64_t', ts: 'number' },
  f64: { cpp: 'double', ts: 'number' },
  'i64 list': { cpp: 'std::vector<std::int64_t>', ts: 'number[]' },
};

function fail(message) {
  console.error(`gen-commands: ${message}`);
  process.exit(1);
}

const REPLY_SCALARS = { null: 'null', never: 'never', text: 'string', bool: 'boolean' };
const isRecordName = (type) => /^[A-Z][A-Za-z0-9]*$/.test(type);

// A record's page type comes from ./types once it is declared there (types.<Name>.ts);
// until then arguments are plain objects and replies unknown. The host side
// needs the C++ type and its header as soon as a command using it is built.
function typeInfo(type, where, { reply = false } = {}) {
  if (SCALARS[type]) return SCALARS[type];
  if (!isRecordName(type)) fail(`${where}: unknown type ${type}`);
  const record = table.types[type] ?? {};
  return {
    cpp: record.cpp,
    header: record.cpp_header,
    ts: record.ts ? `T.${type}` : reply ? 'unknown' : 'Record<string, unknown>',
  };
}

function replyTs(reply, where) {
  if (REPLY_SCALARS[reply]) return REPLY_SCALARS[reply];
  if (reply.startsWith('list of ')) return `${typeInfo(reply.slice(8), where, { reply: true }).ts}[]`;
  if (reply.endsWith(' or null')) return `${typeInfo(reply.slice(0, -8), where, { reply: true }).ts} | null`;
  return typeInfo(reply, where, { reply: true }).ts;
}

// Arguments the shell supplies itself; the page never sends them.
const SHELL_ARGS = { window: 'CallingWindow' };
const pageArgs = (c) => c.args.filter((a) => !SHELL_ARGS[a.type]);

const camel = (name) => name.replace(/_([a-z0-9])/g, (_, c) => c.toUpperCase());
// The managed states in their start-up order; a state without a C++ form is
// not built yet, and so is no command that takes it.
const states = table.states ?? [];
const stateNames = new Set(states.map((st) => st.name));
const builtStates = states.filter((st) => st.cpp);
for (const st of builtStates) if (!st.header) fail(`state ${st.name}: a built state names its header`);

const seen = new Set();
for (const c of table.commands) {
  for (const st of c.state ?? []) {
    if (!stateNames.has(st)) fail(`${c.name}: unknown state ${st}`);
    if (c.cpp && !builtStates.some((b) => b.name === st)) fail(`${c.name}: state ${st} is not built yet`);
  }
  if (!/^[a-z][a-z0-9_]{7,39}$/.test(c.name)) fail(`bad command name ${c.name}`);
  if (seen.has(c.name)) fail(`duplicate command ${c.name}`);
  seen.add(c.name);
  if (!['sync', 'async'].includes(c.mode)) fail(`${c.name}: bad mode`);
  if (!['plain', 'retry', 'drop', 'custom', 'none'].includes(c.wrapper)) fail(`${c.name}: bad wrapper kind`);
  for (const a of pageArgs(c)) {
    const info = typeInfo(a.type, `${c.name}.${a.key}`);
    if (c.cpp && !info.cpp) fail(`${c.name}.${a.key}: type ${a.type} has no C++ form (types.${a.type}.cpp)`);
  }
  replyTs(c.reply, c.name);
  if (c.cpp && !c.header) fail(`${c.name}: a built command names its header`);
}
const hostCommands = table.commands.filter((c) => c.cpp);

function writeIfChanged(path, text) {
  if (existsSync(path) && readFileSync(path, 'utf8') === text) return;
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, text);
}

// The registry's entries instantiate one argument reader each, so the table
// is split over several sources that compile side by side.
function cppRegistryShards(shardCount) {
  const entryOf = (c) => {
    const args = c.args.map((a) => {
      if (SHELL_ARGS[a.type]) return SHELL_ARGS[a.type];
      const kind = a.optional ? 'Optional' : 'Required';
      return `${kind}<"${a.key}", ${typeInfo(a.type, c.name).cpp}>`;
    });
    const mode = c.mode === 'sync' ? 'CommandMode::Sync' : 'CommandMode::Async';
    return `  out.push_back({"${c.name}", ${mode}, &run_command<&${c.cpp}${args.map((a) => `, ${a}`).join('')}>});`;
  };
  const shards = Array.from({ length: shardCount }, () => []);
  hostCommands.forEach((c, i) => shards[Math.floor((i * shardCount) / hostCommands.length)].push(c));
  const files = shards.map((commands, k) => {
    const headers = new Set(['shell/command_glue.h']);
    for (const c of commands) {
      headers.add(c.header);
      for (const a of pageArgs(c)) {
        const info = typeInfo(a.type, c.name);
        if (info.header) headers.add(info.header);
      }
    }
    return `// Generated from src/shell/commands.json by tools/gen-commands.mjs; do not edit.
${[...headers].sort().map((h) => `#include "${h}"`).join('\n')}

#include <cstdint>
#include <string>
#include <vector>

namespace zuvo::shell::generated {

void add_commands_${k}(std::vector<CommandEntry>& out) {
${commands.map(entryOf).join('\n')}
}

}  // namespace zuvo::shell::generated
`;
  });
  const headers = new Set(['shell/dispatcher.h', 'shell/managed_states.h', ...builtStates.map((st) => st.header)]);
  const main = `// Generated from src/shell/commands.json by tools/gen-commands.mjs; do not edit.
${[...headers].sort().map((h) => `#include "${h}"`).join('\n')}

#include <vector>

namespace zuvo::shell {

namespace generated {
${shards.map((_, k) => `void add_commands_${k}(std::vector<CommandEntry>& out);`).join('\n')}
}  // namespace generated

const CommandRegistry& application_commands() {
  static const CommandRegistry registry([] {
    std::vector<CommandEntry> entries;
    entries.reserve(${hostCommands.length});
${shards.map((_, k) => `    generated::add_commands_${k}(entries);`).join('\n')}
    return entries;
  }());
  return registry;
}

void manage_application_states(ManagedStates& states) {
${builtStates.map((st) => `  states.manage<${st.cpp}>();  // ${st.name}`).join('\n')}
}

}  // namespace zuvo::shell
`;
  return { main, shards: files };
}

function tsWrappers() {
  const argTypes = table.commands.map((c) => {
    const members = pageArgs(c).map((a) => `${a.key}${a.optional ? '?' : ''}: ${typeInfo(a.type, c.name).ts}${a.optional ? ' | null' : ''}`);
    return `  ${c.name}: { ${members.join('; ')}${members.length ? ' ' : ''}};`;
  });
  const replyTypes = table.commands.map((c) => `  ${c.name}: ${replyTs(c.reply, c.name)};`);
  const wrappers = table.commands
    .filter((c) => ['plain', 'retry', 'drop'].includes(c.wrapper))
    .map((c) => {
      const args = pageArgs(c);
      const hasArgs = args.length > 0;
      const optionalOnly = args.every((a) => a.optional);
      const param = hasArgs ? `args${optionalOnly ? '?' : ''}: CommandArgs['${c.name}']` : '';
      const call = `callCommand('${c.name}'${hasArgs ? ', args' : ''})`;
      if (c.wrapper === 'drop') {
        return `export async function ${camel(c.name)}(${param}): Promise<void> {\n  await ${call};\n}`;
      }
      const body = c.wrapper === 'retry' ? `retryOnSessionChange(() => ${call})` : call;
      return `export function ${camel(c.name)}(${param}): Promise<CommandReplies['${c.name}'] | undefined> {\n  return ${body};\n}`;
    });
  const usesRetry = table.commands.some((c) => c.wrapper === 'retry');
  const usesTypes = table.commands.some((c) => /T\./.test(replyTs(c.reply, c.name)) || pageArgs(c).some((a) => typeInfo(a.type, c.name).ts.startsWith('T.')));
  return `// Generated from src/shell/commands.json by tools/gen-commands.mjs; do not edit.
/* eslint-disable */
import { invokeCommand${usesRetry ? ', retryOnSessionChange' : ''} } from './invoke';
${usesTypes ? "import type * as T from './types';\n" : ''}
export interface CommandArgs {
${argTypes.join('\n')}
}

export interface CommandReplies {
${replyTypes.join('\n')}
}

export type CommandName = keyof CommandArgs;

export const COMMAND_NAMES: readonly CommandName[] = [
${table.commands.map((c) => `  '${c.name}',`).join('\n')}
];

export function callCommand<K extends CommandName>(name: K, args?: CommandArgs[K]): Promise<CommandReplies[K] | undefined> {
  return invokeCommand<CommandReplies[K]>(name, args as Record<string, unknown> | undefined);
}

${wrappers.join('\n\n')}
`;
}

const argv = process.argv.slice(2);
const cppIndex = argv.indexOf('--cpp');
if (cppIndex >= 0) {
  const out = argv[cppIndex + 1];
  if (!out) fail('--cpp needs an output path');
  const shardIndex = argv.indexOf('--shards');
  const shardCount = shardIndex >= 0 ? Number(argv[shardIndex + 1]) : 1;
  if (!Number.isInteger(shardCount) || shardCount < 1) fail('--shards needs a whole number of at least 1');
  const { main, shards } = cppRegistryShards(shardCount);
  writeIfChanged(out, main);
  shards.forEach((text, k) => writeIfChanged(out.replace(/\.cpp$/, `_${k}.cpp`), text));
} else {
  writeIfChanged(join(root, 'frontend/src/host/commands.generated.ts'), tsWrappers());
}
